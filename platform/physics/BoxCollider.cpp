/*
 * Reports the box's full lengths, unscaled; makeBulletShape later scales and halves them.
 */
#include "platform/physics/BoxCollider.h"

namespace kf {

ColliderShape BoxCollider::shape() const { return {ColliderShape::Kind::Box, size}; }

}  // namespace kf
