/*
 * Enters a collider in the engine's physics world on awake and takes it out on destroy; without
 * that service, both do nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace kf {

Rigidbody* Collider::attachedRigidbody() const { return object().get<Rigidbody>(); }

void Collider::awake() {
    if (auto* world = engine().service<PhysicsWorld>()) world->add(*this);
}

void Collider::onDestroy() {
    if (auto* world = engine().service<PhysicsWorld>()) world->remove(*this);
}

}  // namespace kf
