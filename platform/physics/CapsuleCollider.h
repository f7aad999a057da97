#pragma once
#include "platform/physics/Collider.h"

namespace kf {

// An upright capsule along the object's local y: `height` from the bottom of
// the lower cap to the top of the upper one, `radius` around the axis. The
// shape of a unit. Scale y stretches the height, the larger of x and z the radius.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2.0f;

    ColliderShape shape() const override;
};

}  // namespace kf
