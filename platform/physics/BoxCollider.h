#pragma once
#include "platform/physics/Collider.h"

namespace kf {

// A box: full lengths `size` along the object's local axes, centred on `center`.
// A ground box, a castle part, a flat menu button (scaled thin on y).
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    glm::vec3 size{1.0f};

    ColliderShape shape() const override;
};

}  // namespace kf
