#pragma once
#include "platform/physics/Collider.h"

namespace kf {

// A sphere of `radius` around `center`; the object's largest scale axis scales it.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    float radius = 0.5f;

    ColliderShape shape() const override;
};

}  // namespace kf
