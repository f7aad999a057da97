#pragma once
#include <optional>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "platform/physics/PhysicsEntry.h"
#include "platform/physics/RaycastHit.h"

namespace kf {

// The first active collider along a ray, in the library's world and in the
// kinematic tree together.
std::optional<RaycastHit> castRay(btCollisionWorld& world, const btDbvt& movers, const glm::vec3& origin,
                                  const glm::vec3& direction, float maxDistance);

// The colliders of the library's world that a trigger touches now.
std::vector<const PhysicsEntry*> touchingInWorld(btCollisionWorld& world, const PhysicsEntry& trigger);

// The kinematic solids that a trigger touches now; `bounds` is the trigger's box.
std::vector<const PhysicsEntry*> touchingMovers(btCollisionWorld& world, const btDbvt& movers,
                                                const PhysicsEntry& trigger, const btDbvtVolume& bounds);

}  // namespace kf
