#pragma once
#include <glm/glm.hpp>

namespace kf {
class Scene;
}

namespace keepfall {

// Where a player's unit deployed at `point` comes onto the field. A point
// behind the front of the player's own castle (in its courtyard, behind the
// keep or beside it) moves out to `clearance` in front of that front, at the
// same depth: a unit set down in there stood behind its own walls, fighting
// through the gate at enemies it could not reach. Elsewhere the point stays.
// The front faces the enemy's castle; without both castles nothing moves.
glm::vec3 fieldEntryPoint(const kf::Scene& scene, glm::vec3 point, float clearance = 3.0f);

}  // namespace keepfall
