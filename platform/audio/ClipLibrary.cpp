/*
 * Hands out one shared clip per name, making a placeholder on the first request. Both forms of
 * define go through get and then change that clip rather than replace it, so pointers given out
 * earlier see the change.
 */
#include "platform/audio/ClipLibrary.h"

namespace kf {

AudioClipPtr ClipLibrary::get(std::string_view name) {
    if (AudioClipPtr found = find(name)) return found;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->length = defaultLength;
    clips_.emplace(std::string(name), clip);
    return clip;
}

AudioClipPtr ClipLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

AudioClipPtr ClipLibrary::define(std::string_view name, std::vector<float> samples, int sampleRate, int channels) {
    AudioClipPtr clip = get(name);
    // Filled in place: sources and templates that already hold the clip get the sound.
    *clip = std::move(*AudioClip::fromSamples(std::string(name), std::move(samples), sampleRate, channels));
    return clip;
}

AudioClipPtr ClipLibrary::define(std::string_view name, double length) {
    AudioClipPtr clip = get(name);
    // Only the length changes; samples the clip already has stay.
    clip->length = length;
    return clip;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace kf
