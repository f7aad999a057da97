#pragma once
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ColliderShape.h"

struct btDbvtNode;

namespace kf {

class Collider;
class Rigidbody;

// How a collider moves.
enum class Motion { Static, Kinematic, Dynamic };
// Where the physics world keeps a collider: nowhere (inactive), in the
// library's world, or in the tree of kinematic solids.
enum class Place { None, World, Movers };

// An object's pose as the physics world reads it from the transform.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// The physics world's state for one registered collider: the library objects
// the component itself must not hold (they cannot be copied with it).
struct PhysicsEntry {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;      // registration order: names trigger pairs
    Rigidbody* body = nullptr;     // the Rigidbody on the collider's object
    bool bodyCollider = false;     // the first collider of its object: the one a dynamic body moves

    // What the library objects were built for.
    Motion motion = Motion::Static;
    Place place = Place::None;
    bool trigger = false;
    ColliderShape shapeBuilt;
    Pose pose;                     // the object pose last synced, in either direction
    float massBuilt = 0.0f;
    glm::vec3 velocityWritten{0.0f};

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> object;
    btDbvtNode* leaf = nullptr;    // in the kinematic tree
};

}  // namespace kf
