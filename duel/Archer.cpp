/*
 * Launches arrows with the force kept in the object's Unit, or gives none without one.
 */
#include "duel/Archer.h"

#include "duel/Unit.h"
#include "platform/core/Object.h"

namespace keepfall::duel {

std::optional<glm::vec3> Archer::localLaunchForce() {
    const Unit* unit = object().get<Unit>();
    if (!unit) return std::nullopt;
    return unit->arrowForce;
}

}  // namespace keepfall::duel
