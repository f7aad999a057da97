#pragma once
#include <memory>

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ColliderShape.h"

class btCollisionShape;

namespace kf {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// The physics library's shape for a collider on an object of the given world scale.
std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& shape, const glm::vec3& scale);

}  // namespace kf
