#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/ObjectRef.h"

namespace kf {

class AudioSource;
class Engine;

// Drives the audio backend from the sources: starts and stops voices as
// sources play and stop, and at each frame's end stops voices whose source is
// gone, disabled or inactive, forgets finished ones and passes on volume
// changes, the listener volume included.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::shared_ptr<AudioBackend> backend = std::make_shared<NullAudioBackend>());

    // Adds the system with its services (AudioListenerVolume, ClipLibrary) unless present.
    static AudioSystem& install(Engine& engine, std::shared_ptr<AudioBackend> backend = std::make_shared<NullAudioBackend>());

    AudioBackend& backend() { return *backend_; }
    void setBackend(std::shared_ptr<AudioBackend> backend);

    // Called by AudioSource: a source knows its voice and where the system keeps it.
    AudioBackend::VoiceId startVoice(AudioSource& source);
    void stopVoice(AudioSource& source);

    void endFrame(Engine& engine) override;
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        AudioBackend::VoiceId id;
        Ref<AudioSource> source;
        float volume;
    };

    std::shared_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    AudioBackend::VoiceId nextVoice_ = 1;
    float listenerVolume_ = -1.0f;  // last passed on; none yet
};

}  // namespace kf
