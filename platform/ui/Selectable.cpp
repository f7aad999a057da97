/*
 * Turns pointer events into two flags, hovered and pressed, and derives the rest on demand. The
 * state is computed at each call and not stored, so a change of interactable or of a canvas group
 * shows at the next applyTint. Each handler updates its flag first and repaints after.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace kf::ui {

bool Selectable::isInteractable() const { return interactable && enabled() && CanvasGroup::interactableAt(object()); }

Selectable::State Selectable::state() const {
    if (!isInteractable()) return State::Disabled;
    // Pressing and then dragging off gives Normal; coming back with the button held gives Pressed
    // again.
    if (pressed_ && hovered_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

glm::vec4 Selectable::stateColour() const {
    switch (state()) {
        case State::Normal: return colors.normal;
        case State::Highlighted: return colors.highlighted;
        case State::Pressed: return colors.pressed;
        case State::Disabled: return colors.disabled;
    }
    return colors.normal;
}

void Selectable::applyTint() {
    if (Graphic* g = object().get<Graphic>()) g->tint = stateColour();
}

void Selectable::onPointerEnter(const PointerEventData&) {
    hovered_ = true;
    applyTint();
}

void Selectable::onPointerExit(const PointerEventData&) {
    hovered_ = false;
    applyTint();
}

void Selectable::onPointerDown(const PointerEventData&) {
    pressed_ = isInteractable();
    applyTint();
}

void Selectable::onPointerUp(const PointerEventData&) {
    pressed_ = false;
    applyTint();
}

}  // namespace kf::ui
