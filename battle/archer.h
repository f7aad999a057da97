#pragma once
#include "battle/ArrowShooter.h"

namespace keepfall {

// The ranged shooter of a single-player unit: it aims at its unit's target,
// or else at the castle part its unit goes for.
class archer : public kf::ComponentOf<archer, ArrowShooter> {
public:
    float shootingForce = 0.0f;  // distance to the last aim point

protected:
    std::optional<glm::vec3> localLaunchForce() override;
};

}  // namespace keepfall
