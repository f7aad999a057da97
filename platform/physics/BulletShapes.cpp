#include "platform/physics/BulletShapes.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace kf {

namespace {
// Flat shapes (a ground plane, a menu button squashed to 0.001) keep a sliver
// of thickness so that ray casts and contacts stay well defined.
constexpr float kMinHalfExtent = 0.0005f;
}  // namespace

std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& shape, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius * std::max({s.x, s.y, s.z}));
        case ColliderShape::Kind::Capsule: {
            const float radius = shape.radius * std::max(s.x, s.z);
            // The caps take 2 radii of the height; a shorter capsule is a sphere.
            const float cylinder = std::max(shape.height * s.y - 2.0f * radius, 0.0f);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case ColliderShape::Kind::Box:
            break;
    }
    const glm::vec3 half = glm::max(shape.size * s * 0.5f, glm::vec3(kMinHalfExtent));
    return std::make_unique<btBoxShape>(toBt(half));
}

}  // namespace kf
