#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// On a blast: shakes the battle camera as it goes off (CameraShake).
class BlastShake : public kf::ComponentOf<BlastShake> {
public:
    float strength = 1.0f;  // world units

    void start() override;
};

}  // namespace keepfall
