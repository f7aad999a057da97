#pragma once
#include <memory>
#include <string>
#include <vector>

namespace kf {

// A sound: a name, a length and, when a backend made them, its samples.
// Clips are shared by pointer (AudioClipPtr), so a template and all its copies
// play the same clip; the ClipLibrary fills samples in place.
struct AudioClip {
    std::string name;
    double length = 0.0;            // seconds
    std::vector<float> samples;     // interleaved PCM in -1..1; may be empty headless
    int sampleRate = 44100;
    int channels = 1;

    // A clip whose length follows from its samples.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<float> samples, int sampleRate,
                                                  int channels = 1);
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace kf
