#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// Keeps its object (the battle camera) inside the rectangle of the ground
// marked by four objects: the world x of X1 and X2, the world z of Z1 and Z2.
// The height is never changed. It clamps after the frame's updates, so the
// camera never shows a frame outside, whatever moved it.
class CameraBorderRestrict : public kf::ComponentOf<CameraBorderRestrict> {
public:
    kf::ObjectRef X1, X2, Z1, Z2;

    void lateUpdate() override;
};

}  // namespace keepfall
