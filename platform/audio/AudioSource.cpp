/*
 * Keeps a source's playback as a flag and a start tick, and works out from the unscaled clock
 * whether it still sounds and how far in it is. Nothing here counts time down, so a finished clip
 * is noticed only when isPlaying is asked. The AudioSystem's voice comes on top of that: without a
 * system voice_ stays 0 and the rest works the same.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace kf {

namespace {
AudioSystem* systemOf(const AudioSource& source) {
    return source.object().inScene() ? source.engine().service<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::play() {
    if (!clip_ || !object().inScene()) return;
    stop();
    playing_ = true;
    startTick_ = engine().clock().unscaledTicks;
    if (AudioSystem* system = systemOf(*this)) voice_ = system->startVoice(*this);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    if (voice_ != 0)
        if (AudioSystem* system = systemOf(*this)) system->stopVoice(*this);
    // Cleared after stopVoice, which finds the voice by this id.
    voice_ = 0;
}

double AudioSource::elapsed() const { return Clock::toSeconds(engine().clock().unscaledTicks - startTick_); }

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_ || !activeAndEnabled()) return false;
    return loop || elapsed() < clip_->length;
}

double AudioSource::time() const {
    if (!isPlaying()) return 0.0;
    const double t = elapsed();
    // A looping clip of 2 seconds is at 1 after 5 seconds. Length 0 must not reach fmod, which
    // would give NaN.
    return loop && clip_->length > 0.0 ? std::fmod(t, clip_->length) : t;
}

void AudioSource::awake() {
    // A template copy starts silent, whatever its template's state.
    playing_ = false;
    voice_ = 0;
    if (playOnAwake) play();
}

}  // namespace kf
