#pragma once
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace kf {

// Plays what the audio model asks for (the desktop mixer). A voice is one
// playback of one source, named by an id the AudioSystem gives; the backend
// may finish a voice on its own at the clip's end unless it loops.
// Volumes are the source's own volume; the listener volume comes separately.
class AudioBackend {
public:
    using VoiceId = std::uint64_t;
    virtual ~AudioBackend() = default;
    virtual void play(VoiceId voice, const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setListenerVolume(float volume) = 0;
};

// Plays nothing: the default, headless.
class NullAudioBackend : public AudioBackend {
public:
    void play(VoiceId, const AudioClipPtr&, float, bool) override {}
    void stop(VoiceId) override {}
    void setVolume(VoiceId, float) override {}
    void setListenerVolume(float) override {}
};

}  // namespace kf
