#include "platform/desktop/MixerAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <spdlog/spdlog.h>
#ifdef KEEPFALL_HAS_ALSA
#include <alsa/error.h>
#endif

namespace kf {

namespace {
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;

#ifdef KEEPFALL_HAS_ALSA
void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA writes each step of failing to find a sound card to standard error itself (nine lines on
// a machine with none); SDL's error says it in one, which the log keeps.
void quietAlsa() {
#ifdef KEEPFALL_HAS_ALSA
    snd_lib_error_set_handler(ignoreAlsa);
#endif
}
}  // namespace

MixerAudio::MixerAudio() {
    quietAlsa();
    open_ = openDevice();
    if (!open_) {
        // The game plays on, silent, with SDL's dummy driver taking the sound (whatever driver was named).
        spdlog::warn("sound is off: no sound device ({})", Mix_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open_ = openDevice();
        if (!open_) spdlog::error("sound is off: {}", Mix_GetError());
    }
    if (!open_) return;
    int frequency = 0, channels = 0;
    Mix_QuerySpec(&frequency, &deviceFormat_, &channels);
    deviceRate_ = frequency;
    deviceChannels_ = channels;
    channelVoice_.assign(std::size_t(Mix_AllocateChannels(kStartChannels)), 0);
}

bool MixerAudio::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    // Playback stops first and the chunks go while the mixer is still open. Their sample bytes
    // live in chunks_, which outlasts both.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudio::mixVolume(float volume) const {
    return std::clamp(int(std::lround(volume * listener_ * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

Mix_Chunk* MixerAudio::chunkFor(const AudioClipPtr& clip) {
    if (!clip || clip->samples.empty() || clip->channels < 1) return nullptr;
    Converted& c = chunks_[clip.get()];
    // The clip library fills placeholder clips in place: convert again when the samples change.
    if (c.chunk && c.data == clip->samples.data() && c.count == clip->samples.size()) return c.chunk;
    // The old chunk points into c.bytes, so it goes before they are replaced. Mix_FreeChunk also
    // halts a channel still playing it.
    if (c.chunk) Mix_FreeChunk(c.chunk);
    c = {clip, clip->samples.data(), clip->samples.size(), {}, nullptr};

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, Uint8(clip->channels), clip->sampleRate, deviceFormat_,
                          Uint8(deviceChannels_), deviceRate_) < 0) {
        spdlog::error("clip \"{}\" cannot be converted for the sound device: {}", clip->name, SDL_GetError());
        return nullptr;
    }
    const std::size_t bytes = clip->samples.size() * sizeof(float);
    // SDL converts in place, so the buffer needs len_mult times the input: 1000 samples are 4000
    // bytes, or 16000 at a factor of 4.
    c.bytes.resize(bytes * std::size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(c.bytes.data(), clip->samples.data(), bytes);
    cvt.buf = c.bytes.data();
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        spdlog::error("clip \"{}\" conversion failed: {}", clip->name, SDL_GetError());
        return nullptr;
    }
    // Cut to the converted length before the chunk is made: Mix_QuickLoad_RAW keeps this pointer
    // instead of copying, and a later resize could move the bytes.
    c.bytes.resize(std::size_t(cvt.needed ? cvt.len_cvt : int(bytes)));
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
    return c.chunk;
}

void MixerAudio::play(VoiceId voice, const AudioClipPtr& clip, float volume, bool loop) {
    if (!open_) return;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 && int(channelVoice_.size()) < kMaxChannels) {
        // Every channel busy (a big battle): add more rather than drop the sound.
        channelVoice_.resize(std::size_t(Mix_AllocateChannels(int(channelVoice_.size()) * 2)), 0);
        channel = Mix_GroupAvailable(-1);
    }
    // Doubling goes from 32 through 64 and 128 to 256 and stops there; beyond that, a sound that
    // finds no idle channel is dropped.
    if (channel < 0) return;
    // The volume is set before the sound starts, so the mixer never plays a
    // first slice of it at the channel's old volume (a click while muted).
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return;
    // A channel freed by a finished sound is reused: the voice it played is over.
    if (VoiceId old = channelVoice_[std::size_t(channel)]) voices_.erase(old);
    channelVoice_[std::size_t(channel)] = voice;
    voices_[voice] = {channel, volume};
}

void MixerAudio::stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Mix_HaltChannel(it->second.channel);
    channelVoice_[std::size_t(it->second.channel)] = 0;
    voices_.erase(it);
}

void MixerAudio::setVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Kept without the listener's share so that setListenerVolume() can work it out anew: a voice
    // at 0.5 goes from 64 to 32 when the listener drops from 1 to 0.5.
    it->second.volume = volume;
    Mix_Volume(it->second.channel, mixVolume(volume));
}

void MixerAudio::setListenerVolume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& [voice, p] : voices_) Mix_Volume(p.channel, mixVolume(p.volume));
}

}  // namespace kf
