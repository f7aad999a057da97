#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf {

// A physics body for the collider on the same object (one collider per body:
// the first one on the object).
//
// Kinematic (isKinematic): moved only by its transform, e.g. a unit that its
// agent walks; it pushes nothing and is pushed by nothing, but touches triggers.
// Dynamic: moved by physics (gravity, drag, velocity, forces); the transform
// follows the body after every step, and a transform set by game code moves
// the body. isKinematic may change at any time: an arrow that sticks turns
// kinematic and, parented to a unit, follows it.
//
// Fields are read by the physics world before each fixed step and `velocity`
// is written back after it, so game code reads and writes them directly.
class Rigidbody : public ComponentOf<Rigidbody> {
public:
    float mass = 1.0f;
    float drag = 0.0f;  // linear drag: each step divides velocity by (1 + drag x step)
    bool useGravity = true;
    bool isKinematic = false;
    glm::vec3 velocity{0.0f};  // world axes, units per second

    // Applies a force (world axes) over the next fixed step: the step adds
    // force x step length / mass to the velocity. Forces add up until then.
    void addForce(const glm::vec3& force) { pendingForce_ += force; }
    const glm::vec3& pendingForce() const { return pendingForce_; }
    void clearPendingForce() { pendingForce_ = glm::vec3(0.0f); }

    // Only its own object's colliders follow a body, and they leave the
    // physics world with that object: a body needs no destruction hook.
    void awake() override;

private:
    glm::vec3 pendingForce_{0.0f};
};

}  // namespace kf
