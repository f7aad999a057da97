#pragma once
#include <glm/glm.hpp>

namespace kf {

// The scene's lighting environment, an engine service read by the renderer
// (the settings panel's brightness slider sets the ambient light).
struct RenderSettings {
    enum class FogMode { Linear, Exponential };

    glm::vec4 ambientLight{0.4f, 0.4f, 0.4f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::Exponential;
    glm::vec4 fogColour{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;  // exponential
    float fogStart = 0.0f;     // linear, world units from the camera
    float fogEnd = 300.0f;
};

}  // namespace kf
