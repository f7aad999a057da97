#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf::ui {

// A drop shadow under the graphic of its object: the renderer draws the
// graphic once more in effectColour, offset by effectDistance (canvas
// units), beneath it and beneath its outline. A PressLift above it moves the
// graphic, never its shadow, so a lifted button stands off its shadow and a
// pressed one sits on it.
class Shadow : public ComponentOf<Shadow> {
public:
    glm::vec4 effectColour{0.0f, 0.0f, 0.0f, 0.35f};
    glm::vec2 effectDistance{3.0f, -4.0f};
};

}  // namespace kf::ui
