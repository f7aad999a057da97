/*
 * Derives playback from a start tick on the scaled clock, so nothing is advanced per frame; a
 * finished effect keeps playing_ set and is judged by elapsed time.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace kf {

void ParticleEffect::play() {
    if (!object().inScene()) return;
    playing_ = true;
    startTick_ = engine().clock().scaledTicks;
}

void ParticleEffect::stop() { playing_ = false; }

float ParticleEffect::elapsed() const { return float(Clock::toSeconds(engine().clock().scaledTicks - startTick_)); }

bool ParticleEffect::isPlaying() const {
    if (!playing_ || !activeAndEnabled()) return false;
    return loop || elapsed() < duration;
}

float ParticleEffect::time() const {
    if (!isPlaying()) return 0.0f;
    const float t = elapsed();
    // With duration 2, 5 seconds wraps to 1; zero duration skips fmod, which would give NaN.
    return loop && duration > 0.0f ? std::fmod(t, duration) : t;
}

void ParticleEffect::awake() {
    playing_ = false;
    if (playOnAwake) play();
}

}  // namespace kf
