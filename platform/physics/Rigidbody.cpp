/*
 * Registers the body with the physics world on waking, if one exists.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace kf {

void Rigidbody::awake() {
    if (auto* world = engine().service<PhysicsWorld>()) world->attach(*this);
}

}  // namespace kf
