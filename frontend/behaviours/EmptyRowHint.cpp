/*
 * Checks the row anew in each late update and switches the hint only when its state must change.
 */
#include "frontend/behaviours/EmptyRowHint.h"

#include <algorithm>

#include "platform/core/Object.h"

namespace keepfall {

void EmptyRowHint::lateUpdate() {
    kf::Object* shownHint = hint.get();
    const kf::Object* buttons = row.get();
    if (!shownHint || !buttons) return;
    const auto& children = buttons->transform().children();
    // A row hidden by itself or through a parent does not count as empty.
    const bool empty = buttons->activeInHierarchy() &&
                       std::none_of(children.begin(), children.end(), [](const kf::Object* child) {
                           return child->activeSelf() && !child->destroyed();
                       });
    if (shownHint->activeSelf() != empty) shownHint->setActive(empty);
}

}  // namespace keepfall
