#pragma once
#include <cstddef>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/ColliderShape.h"

namespace kf {

class Rigidbody;

// A collider: a shape on an object that ray casts hit and trigger contacts
// touch. Concrete kinds are BoxCollider, SphereCollider, CapsuleCollider and
// PlaneCollider. The shape follows the object's transform, scale included.
//
// Without a Rigidbody on its object a collider is static; with one it is
// kinematic or dynamic (see Rigidbody). A trigger (isTrigger) is touched but
// never pushed: when a contact of a trigger with another collider begins, and
// at least one of the two has a Rigidbody, every enabled component of both
// objects gets onTriggerEnter(other), once per begin.
// Colliders of inactive objects and disabled colliders take no part.
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // offset of the shape in the object's local axes

    virtual ColliderShape shape() const = 0;

    // The Rigidbody on this collider's object, or nullptr (static collider).
    Rigidbody* attachedRigidbody() const;

    void awake() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    // Where the physics world keeps this collider's entry; a copy's is checked and found stale.
    std::size_t physicsPlace_ = std::size_t(-1);
};

}  // namespace kf
