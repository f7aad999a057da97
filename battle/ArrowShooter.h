#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Animator;
class Prefab;
}  // namespace kf

namespace keepfall {

// What every ranged shooter does, in the campaign and in the duel: near the
// end of each draw of its attack animation it releases an arrow, and in the
// same frame launches it with a force in its own axes. Arrows only show the
// attack; the damage is the unit's continuous damage. Each kind of shooter
// says where its launch force comes from.
class ArrowShooter : public kf::Component {
public:
    const kf::Prefab* arrow = nullptr;
    // Children of the unit, found by name when it wakes: the launch point
    // ("Arrow spawner") and the arrow drawn in hand ("Animation arrow").
    kf::ObjectRef arrowSpawner;
    kf::ObjectRef animationArrow;
    bool shooting = false;       // a shot was released less than 0.5 s ago
    bool addArrowForce = false;  // the newest arrow still needs its launch
    kf::ObjectRef newArrow;

    // The launch force in the shooter's local axes for an aim point d away and h higher.
    static glm::vec3 launchForce(float d, float h) { return {0.0f, 12.0f * d + 45.0f * h, 55.0f * d}; }

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

protected:
    // This shot's force in the shooter's local axes; none while it has no unit to aim for.
    virtual std::optional<glm::vec3> localLaunchForce() = 0;

private:
    kf::Routine Shoot();
    void launch();

    kf::Animator* animator_ = nullptr;
};

}  // namespace keepfall
