/*
 * Uses the panel object's active state as the only record of whether the question is open.
 */
#include "frontend/menus/ConfirmPanel.h"

#include "platform/core/Object.h"

namespace keepfall {

void ConfirmPanel::open() { object().setActive(true); }

void ConfirmPanel::yes() {
    // Hides first, so a callback that reopens the panel leaves it open.
    object().setActive(false);
    if (onYes) onYes();
}

void ConfirmPanel::no() { object().setActive(false); }

bool ConfirmPanel::isOpen() const { return object().activeInHierarchy(); }

}  // namespace keepfall
