#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// The quarter-turn button of the battle camera. When its scene starts the
// stored "camera" record is 1 (unturned); each turn rotates the main camera
// 90 degrees about its own vertical axis and flips the record between 1 and 0.
// The on-screen joystick negates its axes while the record is not 1.
class camrotate : public kf::ComponentOf<camrotate> {
public:
    static constexpr float kTurnDegrees = 90.0f;

    void start() override;
    // Bound to the rotate button.
    void camrotation();
};

}  // namespace keepfall
