/*
 * Packs the capsule's unscaled radius and full height; makeBulletShape later subtracts the caps.
 */
#include "platform/physics/CapsuleCollider.h"

namespace kf {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    return s;
}

}  // namespace kf
