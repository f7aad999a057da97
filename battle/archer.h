#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Animator;
class Prefab;
}  // namespace kf

namespace keepfall {

// The ranged shooter of a single-player unit: near the end of each draw of
// its attack animation it releases an arrow and launches it with a force from
// the distance and height of its aim. Arrows only show the attack; the damage
// is the unit's continuous damage.
class archer : public kf::ComponentOf<archer> {
public:
    const kf::Prefab* arrow = nullptr;
    // Children of the unit, found by name when it wakes: the launch point
    // ("Arrow spawner") and the arrow drawn in hand ("Animation arrow").
    kf::ObjectRef arrowSpawner;
    kf::ObjectRef animationArrow;
    bool shooting = false;       // a shot was released less than 0.5 s ago
    bool addArrowForce = false;  // the newest arrow still needs its launch
    kf::ObjectRef newArrow;
    float shootingForce = 0.0f;  // distance to the last aim point

    // The launch force in the shooter's local axes for an aim point d away and h higher.
    static glm::vec3 launchForce(float d, float h) { return {0.0f, 12.0f * d + 45.0f * h, 55.0f * d}; }

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    kf::Routine Shoot();
    void launch();

    kf::Animator* animator_ = nullptr;
};

}  // namespace keepfall
