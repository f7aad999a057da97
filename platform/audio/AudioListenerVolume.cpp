/*
 * Limits the listener volume to 0..1 and takes NaN as 0, since std::clamp would pass NaN through.
 */
#include "platform/audio/AudioListenerVolume.h"

#include <algorithm>
#include <cmath>

namespace kf {

void AudioListenerVolume::set(float volume) { value_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace kf
