#pragma once
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace kf {

// A sound player on an object. Playback runs on the unscaled clock, so sounds
// play on while the game is paused; a clip that does not loop stops being
// played once its length has passed. Disabling the source, deactivating or
// destroying its object stops it. With an AudioSystem in the engine, playback
// reaches the backend; without one the playing state is kept all the same.
class AudioSource : public ComponentOf<AudioSource> {
public:
    float volume = 1.0f;  // 0..1, times the listener volume
    bool loop = false;
    bool playOnAwake = false;

    const AudioClipPtr& clip() const { return clip_; }
    // Changing to a different clip stops the current playback; the same clip plays on.
    void setClip(AudioClipPtr clip);

    // Starts the clip from its beginning (restarting it if playing); nothing without a clip.
    void play();
    void stop();
    bool isPlaying() const;
    // Seconds since playback began (wrapping when looping), 0 when stopped.
    double time() const;

    // Bookkeeping for the AudioSystem.
    std::uint64_t voice() const { return voice_; }
    void clearVoice() { voice_ = 0; }
    void silence() {
        playing_ = false;
        voice_ = 0;
    }

    void awake() override;
    void onDestroy() override { stop(); }

private:
    double elapsed() const;

    AudioClipPtr clip_;
    bool playing_ = false;
    std::int64_t startTick_ = 0;  // unscaled clock
    std::uint64_t voice_ = 0;
    friend class AudioSystem;
    std::size_t voicePlace_ = 0;  // where the system keeps the voice
};

}  // namespace kf
