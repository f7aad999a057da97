/*
 * Describes the sphere by kind and radius, leaving scale unapplied here.
 */
#include "platform/physics/SphereCollider.h"

namespace kf {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

}  // namespace kf
