/*
 * Builds a clip from raw samples and works out its length from their number, rate and channels.
 */
#include "platform/audio/AudioClip.h"

namespace kf {

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> samples, int sampleRate,
                                                  int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    // Counts interleaved samples in frames: 88200 samples in 2 channels are 44100 frames, or 1
    // second at 44100 Hz. A rate or channel count of 0 or less gives length 0.
    const double frames = channels > 0 ? double(samples.size()) / channels : 0.0;
    clip->length = sampleRate > 0 ? frames / sampleRate : 0.0;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace kf
