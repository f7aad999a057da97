/*
 * Pointer clicks go through click() too, so both ways in share one interactable check.
 */
#include "platform/ui/Button.h"

namespace kf::ui {

void Button::click() {
    if (isInteractable()) onClick.invoke();
}

void Button::onPointerClick(const PointerEventData&) { click(); }

}  // namespace kf::ui
