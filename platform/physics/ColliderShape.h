#pragma once
#include <glm/glm.hpp>

namespace kf {

// The geometry of a collider in its object's local axes, before the object's
// scale: what the physics world turns into a library shape.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};  // Box: full lengths along x, y, z
    float radius = 0.5f;   // Sphere, Capsule
    float height = 2.0f;   // Capsule: full height along local y, caps included

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace kf
