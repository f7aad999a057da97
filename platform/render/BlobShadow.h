#pragma once
#include "platform/core/Component.h"

namespace kf {

// A soft dark disc on the ground under the object, in place of the shadow its
// meshes cast while it is drawn small (far from the camera): a battle's
// thousands of units then add nothing to the sun's shadow map, while a unit
// seen up close still casts its own. The disc lies flat at the object's height.
class BlobShadow : public ComponentOf<BlobShadow> {
public:
    float radius = 0.5f;    // in the object's scale
    float opacity = 0.35f;  // at the disc's centre, fading to its rim
};

}  // namespace kf
