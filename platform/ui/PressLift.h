#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf::ui {

// How a button feels under the pointer: its drawing (the graphics of its
// object and of everything under it) rises a little while the pointer rests
// on it, easing there over `easeSeconds`, and sinks onto its shadow while it
// is pressed. Only the drawing moves: hit tests and layouts keep the
// rectangles. It reads the Selectable on its object, on the real clock, so
// menus over a paused game feel the same.
class PressLift : public ComponentOf<PressLift> {
public:
    float hoverLift = 2.0f;        // canvas units up while the pointer is over it
    glm::vec2 pressed{2.0f, -3.0f};  // where a press moves it (onto its shadow)
    float easeSeconds = 0.08f;     // time constant of the hover's easing

    // The drawing's displacement now, in canvas units.
    glm::vec2 offset() const { return offset_; }

    void lateUpdate() override;

private:
    glm::vec2 offset_{0.0f};
};

}  // namespace kf::ui
