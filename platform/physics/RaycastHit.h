#pragma once
#include <glm/glm.hpp>

#include "platform/core/ObjectRef.h"

namespace kf {

// The first collider a ray met. `object` reads as absent once that object is
// destroyed, so a hit may be kept between frames.
struct RaycastHit {
    ObjectRef object;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit length, facing the ray's origin
    float distance = 0.0f;   // from the ray's origin to `point`
};

}  // namespace kf
