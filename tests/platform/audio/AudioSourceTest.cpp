/*
 * Plays audio sources through a real engine whose backend only writes each call down as a line of
 * text, so a test compares exactly what would have reached the sound device. A test makes a
 * source, starts it and advances frames of 0.1 s; the audio system ends voices and passes volumes
 * on, and take() hands over the lines and empties the list. The list runs through the whole test,
 * so lines not taken earlier turn up in the next comparison. Two tests at the end of the
 * single-source cases need no engine and cover the clip library and the range of the listener
 * volume.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/audio/AudioListenerVolume.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"

namespace kf {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes what the audio model asks of it.
class RecordingBackend : public AudioBackend {
public:
    void play(VoiceId voice, const AudioClipPtr& clip, float volume, bool loop) override {
        // Volumes are written as whole percent, cut towards zero: 0.25 becomes "25". The volumes
        // used here (1, 0.5, 0.25, 0) are exact in binary, so the cut loses nothing.
        calls.push_back("play " + std::to_string(voice) + " " + clip->name + " " + std::to_string(int(volume * 100)) +
                        (loop ? " loop" : ""));
    }
    void stop(VoiceId voice) override { calls.push_back("stop " + std::to_string(voice)); }
    void setVolume(VoiceId voice, float volume) override {
        calls.push_back("volume " + std::to_string(voice) + " " + std::to_string(int(volume * 100)));
    }
    void setListenerVolume(float volume) override { calls.push_back("listener " + std::to_string(int(volume * 100))); }
    // The exchange moves the lines out and leaves an empty list, so the next take() sees only what
    // was called since.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

class AudioSources : public ::testing::Test {
protected:
    AudioSources() {
        AudioSystem::install(engine, backend);
        clips = engine.service<ClipLibrary>();
        // Half a second against frames of 0.1 s: a tap started between frames ends on the fifth
        // one.
        tap = clips->define("tap", 0.5);
        // One frame makes the system send its opening listener volume, which is then dropped so
        // that each test starts from an empty list.
        frame();
        backend->take();  // the first listener volume
    }
    void frame() { engine.frame(0.1); }
    // Each call makes a new object. They all share one name, so tests must keep the reference
    // instead of looking the source up.
    AudioSource& source(AudioClipPtr clip) {
        AudioSource& s = engine.scene().create("Speaker").add<AudioSource>();
        s.setClip(std::move(clip));
        return s;
    }

    Engine engine;
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    ClipLibrary* clips = nullptr;
    AudioClipPtr tap;
};

TEST_F(AudioSources, PlaysForTheClipsLengthOfRealTimeEvenWhilePaused) {
    AudioSource& s = source(tap);
    // If voices ran on the scaled clock, time() would stay at 0 from here on and the tap would
    // never end.
    engine.setTimeScale(0.0f);  // the start panel: the game stands still, sounds do not
    s.play();
    EXPECT_TRUE(s.isPlaying());
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4, 1e-9);
    frame();  // exactly its length: over
    EXPECT_FALSE(s.isPlaying());
    // A source that has played out reads 0, not the 0.5 s it reached.
    EXPECT_EQ(s.time(), 0.0);
    // The system sends the stop even when a clip ends by itself, so a backend need not watch the
    // length.
    EXPECT_THAT(backend->take(), ElementsAre("play 1 tap 100", "stop 1"));
    EXPECT_EQ(engine.service<AudioSystem>()->voiceCount(), 0u);
}

TEST_F(AudioSources, LoopingSourcePlaysOnUntilStopped) {
    AudioSource& s = source(tap);
    s.loop = true;
    s.play();
    for (int i = 0; i < 12; ++i) frame();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2, 1e-9);  // 1.2 s into a 0.5 s loop
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    // The two wraps at 0.5 s and 1.0 s send nothing: the backend was told once to loop and repeats
    // by itself.
    EXPECT_THAT(backend->take(), ElementsAre("play 1 tap 100 loop", "stop 1"));
}

TEST_F(AudioSources, SoundsStillPlayingGoOnInANewBackend) {
    AudioClipPtr music = clips->define("music", 16.0);
    AudioSource& loop = source(music);
    loop.loop = true;
    loop.play();
    source(tap).play();
    frame();
    for (int i = 0; i < 5; ++i) frame();  // the tap is over by now
    // Throws away both play lines and the "stop 2" of the tap, which ended after six frames, 0.6
    // s.
    backend->take();
    auto window = std::make_shared<RecordingBackend>();
    // The change takes effect inside this call, with no frame between: the running voice is
    // stopped in the old backend and played in the new one under the same number. The finished tap
    // is not brought back.
    engine.service<AudioSystem>()->setBackend(window);
    EXPECT_THAT(backend->take(), ElementsAre("stop 1"));
    EXPECT_THAT(window->take(), ElementsAre("play 1 music 100 loop"));
    loop.stop();
    EXPECT_THAT(window->take(), ElementsAre("stop 1"));
}

TEST_F(AudioSources, PlayRestartsAndANewClipStopsTheOldOne) {
    AudioClipPtr sword = clips->define("sword", 2.0);
    AudioSource& s = source(tap);
    s.play();
    for (int i = 0; i < 4; ++i) frame();
    // Playing a source that already plays ends voice 1 and opens voice 2; a restart does not keep
    // the number.
    s.play();  // from the beginning again
    for (int i = 0; i < 4; ++i) frame();
    // Eight frames make 0.8 s since the first play, longer than the tap, so it can only still be
    // playing because the second play began again at 0 and has reached 0.4 s.
    EXPECT_TRUE(s.isPlaying());
    s.setClip(tap);  // the same clip plays on
    EXPECT_TRUE(s.isPlaying());
    s.setClip(sword);
    EXPECT_FALSE(s.isPlaying());
    // The tap rule: play unless already playing.
    if (!s.isPlaying()) s.play();
    // "stop 2" comes from setting the sword clip, which ends the tap but starts nothing; voice 3
    // comes from the rule just above.
    EXPECT_THAT(backend->take(), ElementsAre("play 1 tap 100", "stop 1", "play 2 tap 100", "stop 2", "play 3 sword 100"));
}

TEST_F(AudioSources, NothingPlaysWithoutAClip) {
    AudioSource& s = source(nullptr);
    s.play();
    // Without a clip play() opens no voice, so the backend, which reads the clip's name, is never
    // handed a null one.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_THAT(backend->take(), IsEmpty());
}

TEST_F(AudioSources, HiddenDisabledOrDestroyedSourcesFallSilent) {
    AudioSource& a = source(tap);
    AudioSource& b = source(tap);
    AudioSource& c = source(tap);
    for (AudioSource* s : {&a, &b, &c}) {
        s->loop = true;
        s->play();
    }
    backend->take();
    a.object().setActive(false);
    b.setEnabled(false);
    engine.scene().destroy(c.object());
    frame();
    // The destroyed source is stopped ahead of the other two although it was ended last; the
    // hidden and the disabled one follow in voice order.
    EXPECT_THAT(backend->take(), ElementsAre("stop 3", "stop 1", "stop 2"));
    a.object().setActive(true);
    // Hiding ended the voice for good. Showing the object again does not resume it, even for a
    // looping source.
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(engine.service<AudioSystem>()->voiceCount(), 0u);
}

TEST_F(AudioSources, VolumesReachTheBackendWhenTheyChange) {
    AudioSource& s = source(tap);
    s.loop = true;
    s.volume = 0.5f;
    s.play();
    engine.service<AudioListenerVolume>()->set(1.7f);  // clamped: already 1, nothing to pass on
    frame();
    // A plain field write tells nobody, so the new volume reaches the backend only when the next
    // frame compares it with the last one sent.
    s.volume = 0.25f;
    engine.service<AudioListenerVolume>()->set(0.0f);  // mute
    frame();
    frame();
    // Within a frame the listener goes before the voices. The second frame adds no line because
    // nothing changed after the first.
    EXPECT_THAT(backend->take(), ElementsAre("play 1 tap 50 loop", "listener 0", "volume 1 25"));
}

TEST_F(AudioSources, PlayOnAwakeStartsEachTemplateCopy) {
    Prefab& tpl = engine.templates().add("Music player");
    AudioSource& proto = tpl.root().add<AudioSource>();
    proto.setClip(clips->get("music"));
    // Set before the copies are made, since each copy takes its fields from the template as they
    // are at that moment.
    proto.playOnAwake = true;
    proto.loop = true;
    Object& first = engine.scene().instantiate(tpl);
    Object& second = engine.scene().instantiate(tpl);
    EXPECT_TRUE(first.get<AudioSource>()->isPlaying());
    EXPECT_TRUE(second.get<AudioSource>()->isPlaying());
    EXPECT_NE(first.get<AudioSource>()->voice(), second.get<AudioSource>()->voice());
    // The template is not part of the scene, so it never wakes and stays silent itself.
    EXPECT_FALSE(proto.isPlaying());
}

TEST_F(AudioSources, PersistentMusicPlaysOnAcrossSceneLoads) {
    engine.scenes().add("menu", [](Engine&) {});
    AudioSource& music = source(clips->get("music"));
    music.object().setPersistent(true);
    music.loop = true;
    AudioSource& sfx = source(tap);
    music.play();
    sfx.play();
    backend->take();
    engine.loadSceneNow("menu");
    frame();
    EXPECT_TRUE(music.isPlaying());
    // Voice 1 is the music and voice 2 the tap: only the source on the object that left with the
    // old scene is stopped.
    EXPECT_THAT(backend->take(), ElementsAre("stop 2"));
}

TEST(ClipLibraryTest, PlaceholdersAreFilledInPlace) {
    ClipLibrary library;
    // get() makes a clip for a name it does not know, with the default length and no samples.
    // find() only looks: it answers null for "sword" and adds nothing, as the list of names at the
    // end shows.
    AudioClipPtr early = library.get("tap");
    EXPECT_EQ(early->length, library.defaultLength);
    EXPECT_TRUE(early->samples.empty());
    EXPECT_EQ(library.find("sword"), nullptr);
    // 44100 samples in two channels are 22050 per channel, which at 22050 per second last 1 s.
    // Dividing by the rate alone would give 2 s.
    library.define("tap", std::vector<float>(22050 * 2, 0.1f), 22050, 2);
    EXPECT_EQ(library.get("tap"), early);  // the same clip, now with its sound
    EXPECT_DOUBLE_EQ(early->length, 1.0);
    EXPECT_EQ(early->channels, 2);
    EXPECT_EQ(early->name, "tap");
    EXPECT_THAT(library.names(), ElementsAre("tap"));
}

TEST(AudioListenerVolumeTest, StaysInRange) {
    AudioListenerVolume v;
    // Each pair is the value set and the value expected back: one inside the range, one below, one
    // above.
    const float cases[][2] = {{0.4f, 0.4f}, {-1.0f, 0.0f}, {2.0f, 1.0f}};
    for (const auto& c : cases) {
        v.set(c[0]);
        EXPECT_FLOAT_EQ(v.value(), c[1]);
    }
}

// Many sources stopped, hidden, destroyed and played out together, in mixed
// order: every voice that ends is stopped once, the rest play on.
TEST_F(AudioSources, ACrowdOfSourcesEndsEachVoiceOnceWhateverEndsIt) {
    AudioClipPtr loop = clips->define("loop", 10.0);
    std::vector<AudioSource*> all;
    for (int i = 0; i < 24; ++i) {
        // Every fourth source is a tap that ends by itself; the other 18 loop a 10 s clip and go
        // on until something ends them.
        AudioSource& s = source(i % 4 == 3 ? tap : loop);
        s.loop = i % 4 != 3;
        s.play();
        all.push_back(&s);
    }
    frame();
    backend->take();
    std::vector<std::string> ended;
    for (int i = 0; i < 24; ++i) {
        // The number is read while the source still plays, before the switch may end its voice.
        const std::string stop = "stop " + std::to_string(all[std::size_t(i)]->voice());
        switch (i % 4) {
            case 0: all[std::size_t(i)]->stop(); ended.push_back(stop); break;
            case 1: if (i % 8 == 1) { engine.scene().destroy(all[std::size_t(i)]->object()); ended.push_back(stop); } break;
            case 2: if (i % 8 == 2) { all[std::size_t(i)]->object().setActive(false); ended.push_back(stop); } break;
            default: ended.push_back(stop); break;  // the half-second tap plays out meanwhile
        }
    }
    // With the frame before the switch this makes 0.7 s, past the end of the taps.
    for (int k = 0; k < 6; ++k) frame();
    std::vector<std::string> calls = backend->take();
    // Voices end in another order than the loop noted them, so both lists are sorted. A voice
    // stopped twice would still show up as an extra line.
    std::sort(calls.begin(), calls.end());
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(calls, ended);
    // Ended are 6 stopped, 3 destroyed, 3 hidden and 6 played out, 18 in all, which leaves 6. The
    // list still holds pointers to the destroyed sources 1, 9 and 17, so the loop below may touch
    // only those left: 5, 13, 21 and 6, 14, 22.
    EXPECT_EQ(engine.service<AudioSystem>()->voiceCount(), 24u - ended.size());
    // Those left still stop when asked.
    for (int i = 0; i < 24; ++i)
        if (i % 8 == 5 || i % 8 == 6) all[std::size_t(i)]->stop();
    EXPECT_EQ(engine.service<AudioSystem>()->voiceCount(), 0u);
}

}  // namespace
}  // namespace kf
