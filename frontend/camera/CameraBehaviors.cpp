#include "frontend/camera/CameraBehaviors.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace keepfall {

float CameraBehaviors::boundedStep(float value, float speed, bool invert, float first, float second) {
    // Without inversion the value is raised to the first bound, then lowered to
    // the second; inverted, lowered to the first, then raised to the second.
    if (!invert) {
        float v = value + speed;
        if (v < first) v = first;
        if (v > second) v = second;
        return v;
    }
    float v = value - speed;
    if (v > first) v = first;
    if (v < second) v = second;
    return v;
}

void CameraBehaviors::update() {
    const kf::Input& input = engine().input();
    dest_speedX = input.getAxis("Horizontal");
    dest_speedZ = input.getAxis("Vertical");
    const float t = std::clamp(breakSpeed, 0.0f, 1.0f);
    speedX += (dest_speedX - speedX) * t;
    speedZ += (dest_speedZ - speedZ) * t;
    speedX = std::clamp(speedX, -maxSpeed, maxSpeed);
    speedZ = std::clamp(speedZ, -maxSpeed, maxSpeed);
    const glm::vec3 p = transform().position();
    transform().setPosition({boundedStep(p.x, speedX, InvertX, BoundLeft, BoundRight), p.y,
                             boundedStep(p.z, speedZ, InvertZ, BoundTop, BoundBottom)});
}

}  // namespace keepfall
