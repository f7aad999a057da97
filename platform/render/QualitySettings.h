#pragma once
#include <string>
#include <vector>

namespace kf {

// The values one quality preset sets.
struct QualityOptions {
    enum class BlendWeights { OneBone = 1, TwoBones = 2, FourBones = 4 };
    enum class AnisotropicFiltering { Disable, Enable, ForceEnable };
    enum class ShadowProjection { CloseFit, StableFit };

    int antiAliasing = 0;        // samples: 0, 2, 4, 8
    int vSyncCount = 1;          // 0 off, else present every nth refresh
    int masterTextureLimit = 0;  // 0 full resolution, each step halves
    BlendWeights blendWeights = BlendWeights::TwoBones;
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    float shadowDistance = 40.0f;  // world units
    int shadowCascades = 1;
    ShadowProjection shadowProjection = ShadowProjection::StableFit;
    bool shadows = true;
    bool fullEffects = true;  // off: no clouds, and a blast without its ring and debris
};

// The graphics quality options, an engine service: plain values the renderer
// reads each frame and the settings panel writes. Choosing a quality level
// copies that preset's values; each option can then be changed on its own.
class QualitySettings : public QualityOptions {
public:
    struct Preset {
        std::string name;
        QualityOptions options;
    };

    QualitySettings();  // the game's six presets, at level 3
    QualitySettings(std::vector<Preset> presets, int level);

    std::vector<std::string> names() const;
    int levelCount() const { return int(presets_.size()); }
    int level() const { return level_; }
    // Clamped to the presets. The expensive change (anti-aliasing, which needs
    // a new drawing surface) is made only when asked; otherwise the current
    // anti-aliasing stays.
    void setLevel(int level, bool applyExpensiveChanges = true);

private:
    std::vector<Preset> presets_;
    int level_ = 0;
};

}  // namespace kf
