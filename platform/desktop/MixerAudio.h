#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace kf {

// The audio backend on SDL_mixer: each voice plays on a mixer channel at
// the source's volume times the listener volume. With no sound card, it
// falls back to SDL's dummy driver, so the game runs (silently) anyway.
class MixerAudio : public AudioBackend {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool open() const { return open_; }

    void play(VoiceId voice, const AudioClipPtr& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setListenerVolume(float volume) override;

private:
    struct Converted {
        AudioClipPtr clip;  // held so the key stays valid
        const float* data = nullptr;
        std::size_t count = 0;
        std::vector<std::uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Playing {
        int channel;
        float volume;
    };
    Mix_Chunk* chunkFor(const AudioClipPtr& clip);
    int mixVolume(float volume) const;
    bool openDevice();

    bool open_ = false;
    int deviceRate_ = 44100, deviceChannels_ = 2;
    std::uint16_t deviceFormat_ = 0;
    float listener_ = 1.0f;
    std::unordered_map<const AudioClip*, Converted> chunks_;
    std::unordered_map<VoiceId, Playing> voices_;
    std::vector<VoiceId> channelVoice_;  // which voice a channel last played
};

}  // namespace kf
