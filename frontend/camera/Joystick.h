#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace keepfall {

// The on-screen joystick of the touch layout: dragging its knob away from the
// centre feeds the engine's "Horizontal" and "Vertical" input axes (a camera
// pan, CameraBehaviors, reads them); letting go centres it. On every drag it
// reads the stored "camera" record, and while that is not 1 it reports both
// axes negated, after its sensitivity curve.
class Joystick : public kf::ComponentOf<Joystick>, public kf::ui::PointerDownHandler,
                 public kf::ui::DragHandler, public kf::ui::PointerUpHandler {
public:
    float radius = 60.0f;       // screen pixels from the centre to full tilt
    float sensitivity = 1.5f;   // exponent of the response curve: small moves stay fine
    kf::ObjectRef knob;         // moves with the finger, optional

    glm::vec2 axes() const { return axes_; }

    void onPointerDown(const kf::ui::PointerEventData& e) override;
    void onDrag(const kf::ui::PointerEventData& e) override;
    void onPointerUp(const kf::ui::PointerEventData& e) override;
    void onDestroy() override;

    // The axis values for a knob offset of `offset` pixels from the centre.
    glm::vec2 response(glm::vec2 offset) const;

private:
    void follow(glm::vec2 pointer);
    void report(glm::vec2 axes);

    glm::vec2 axes_{0.0f};
};

}  // namespace keepfall
