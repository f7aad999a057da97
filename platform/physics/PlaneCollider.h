#pragma once
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace kf {

// A flat ground rectangle in the object's local x-z plane through `center`,
// `size` long along x and z (10 by 10 before scale, like a ground plane).
// Hit from above and below; bodies land on it.
class PlaneCollider : public ComponentOf<PlaneCollider, Collider> {
public:
    glm::vec2 size{10.0f, 10.0f};

    ColliderShape shape() const override;
};

}  // namespace kf
