#pragma once
#include "campaign/PerLevelComponent.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// Five alternatives of the battle scene of which the level shows one. The
// scenery (EnvManager) and its second set (WaveManager) both work this way.
// From level 61 on the five stay as the scene holds them.
class SceneryVariants : public PerLevelComponent {
public:
    kf::ObjectRef env1, env2, env3, env4, env5;

    void awake() override;

    // Operation K shows envK and hides the other four.
    void Group1active() { showVariant(1); }
    void Group2active() { showVariant(2); }
    void Group3active() { showVariant(3); }
    void Group4active() { showVariant(4); }
    void Group5active() { showVariant(5); }

private:
    void showVariant(int variant);
};

}  // namespace keepfall
