#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// A keyboard, gamepad or joystick pan of its object with smoothing and fixed
// bounds, reading the input axes "Horizontal" and "Vertical". Speeds are world
// units per frame: the pan does not follow frame time and goes on while the
// game is paused.
class CameraBehaviors : public kf::ComponentOf<CameraBehaviors> {
public:
    float maxSpeed = 1.0f;
    float breakSpeed = 0.1f;  // smoothing factor per frame, 0..1
    float BoundTop = 0.0f, BoundBottom = 0.0f;
    float BoundLeft = 0.0f, BoundRight = 0.0f;
    bool InvertX = false, InvertZ = false;

    float dest_speedX = 0.0f, dest_speedZ = 0.0f;
    float speedX = 0.0f, speedZ = 0.0f;

    void update() override;

private:
    static float boundedStep(float value, float speed, bool invert, float first, float second);
};

}  // namespace keepfall
