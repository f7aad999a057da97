/*
 * Computes an archer's launch force from the distance and height difference between it and its aim
 * point.
 */
#include "battle/archer.h"

#include "battle/Character.h"
#include "platform/core/Object.h"

namespace keepfall {

std::optional<glm::vec3> archer::localLaunchForce() {
    const Character* unit = object().get<Character>();
    if (!unit) return std::nullopt;
    const glm::vec3 from = transform().position();
    const kf::Object* target = unit->currentTarget.get();
    const glm::vec3 aim = target ? target->transform().position() : unit->castleAttackPosition;
    const float d = glm::distance(from, aim);
    shootingForce = d;
    // The height difference is negative when the aim point lies below the shooter.
    return launchForce(d, aim.y - from.y);
}

}  // namespace keepfall
