#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf::ui {

// An outline around the graphic of its object: the renderer draws the graphic
// again in effectColour, offset by ±effectDistance (canvas units), beneath it.
// Switched on and off with setEnabled (the selected unit's button).
class Outline : public ComponentOf<Outline> {
public:
    glm::vec4 effectColour{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f};
};

}  // namespace kf::ui
