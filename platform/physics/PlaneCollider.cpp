#include "platform/physics/PlaneCollider.h"

namespace kf {

// A box with no height: hit from both sides, landed on like a floor.
ColliderShape PlaneCollider::shape() const { return {ColliderShape::Kind::Box, {size.x, 0.0f, size.y}}; }

}  // namespace kf
