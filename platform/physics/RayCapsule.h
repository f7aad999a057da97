#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace kf {

struct RayCapsuleHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

// Where a ray from `origin` along the unit vector `direction` first enters an
// upright capsule (a sphere when halfHeight is 0) within maxDistance. The
// capsule is in its own frame: axis along y through the origin, cylinder part
// from -halfHeight to +halfHeight. A ray that starts inside does not hit it.
// Units are capsules: testing them exactly is far cheaper than the physics
// library's general convex cast.
std::optional<RayCapsuleHit> rayCapsule(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                        float radius, float halfHeight);

}  // namespace kf
