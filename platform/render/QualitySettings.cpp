/*
 * Holds the table of built-in presets and copies one of them over the live options. The object is
 * itself the set of options in force, so choosing a level also overwrites values that were changed
 * one by one since the last choice. Both constructors end in setLevel, which does the clamping and
 * copying.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace kf {

namespace {
// From bare shapes without shadows to every effect at full size.
std::vector<QualitySettings::Preset> gamePresets() {
    using BW = QualityOptions::BlendWeights;
    using AF = QualityOptions::AnisotropicFiltering;
    using SP = QualityOptions::ShadowProjection;
    auto preset = [](std::string name, int aa, int vsync, int textureLimit, BW bw, AF af, float shadowDistance,
                     int cascades, bool shadows) {
        QualitySettings::Preset p{std::move(name), {}};
        // The two lowest levels, the ones without shadows, leave out the lesser effects too.
        p.options = {aa, vsync, textureLimit, bw, af, shadowDistance, cascades, SP::StableFit, shadows, shadows};
        return p;
    };
    return {
        preset("Very Low", 0, 0, 1, BW::OneBone, AF::Disable, 15.0f, 1, false),
        preset("Low", 0, 0, 0, BW::TwoBones, AF::Disable, 20.0f, 1, false),
        preset("Medium", 0, 1, 0, BW::TwoBones, AF::Enable, 20.0f, 1, true),
        preset("High", 2, 1, 0, BW::TwoBones, AF::Enable, 40.0f, 2, true),
        preset("Very High", 4, 1, 0, BW::FourBones, AF::Enable, 70.0f, 2, true),
        preset("Ultra", 8, 1, 0, BW::FourBones, AF::ForceEnable, 150.0f, 4, true),
    };
}
}  // namespace

// The level counts from zero, so 3 starts on "High": 2 samples, shadows out to 40 units, two
// cascades.
QualitySettings::QualitySettings() : QualitySettings(gamePresets(), 3) {}

QualitySettings::QualitySettings(std::vector<Preset> presets, int level) : presets_(std::move(presets)) {
    setLevel(level);
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (const Preset& p : presets_) out.push_back(p.name);
    return out;
}

void QualitySettings::setLevel(int level, bool applyExpensiveChanges) {
    // Without presets the upper bound below would be -1, under the lower one, which std::clamp
    // does not allow.
    if (presets_.empty()) return;
    level_ = std::clamp(level, 0, levelCount() - 1);
    // Read before the copy below replaces it: going from "High" to "Ultra" without the expensive
    // change keeps 2 samples, not 8.
    const int keptAntiAliasing = antiAliasing;
    static_cast<QualityOptions&>(*this) = presets_[std::size_t(level_)].options;
    if (!applyExpensiveChanges) antiAliasing = keptAntiAliasing;
}

}  // namespace kf
