/*
 * Flips a flag on a click and shows the checkmark to match before the listeners are told.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Object.h"

namespace kf::ui {

void Toggle::setIsOnWithoutNotify(bool on) {
    on_ = on;
    updateVisuals();
}

void Toggle::setIsOn(bool on) {
    // Setting the current state again stays silent.
    if (on == on_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(on_);
}

void Toggle::onPointerClick(const PointerEventData&) {
    if (isInteractable()) setIsOn(!on_);
}

void Toggle::updateVisuals() {
    if (Object* check = object().findDescendant("Checkmark")) check->setActive(on_);
}

}  // namespace kf::ui
