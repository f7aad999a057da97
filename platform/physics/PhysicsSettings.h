#pragma once
#include <glm/glm.hpp>

namespace kf {

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    double fixedStep = 0.02;  // seconds of scaled game time per physics step (50 Hz)
    int maxStepsPerFrame = 5; // a slow frame catches up at most this far; the rest is dropped
};

}  // namespace kf
