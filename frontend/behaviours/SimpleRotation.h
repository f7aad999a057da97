#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// Turns its object about its own up axis at `speed` degrees per second of
// game time (a negative speed turns the other way).
class SimpleRotation : public kf::ComponentOf<SimpleRotation> {
public:
    float speed = 30.0f;

    void update() override;
};

}  // namespace keepfall
