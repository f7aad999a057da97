#include "frontend/behaviours/EmptyRowHint.h"

#include <algorithm>

#include "platform/core/Object.h"

namespace keepfall {

void EmptyRowHint::lateUpdate() {
    kf::Object* shownHint = hint.get();
    if (!shownHint) return;
    const auto& children = object().transform().children();
    const bool empty = std::none_of(children.begin(), children.end(), [&](const kf::Object* child) {
        return child != shownHint && child->activeSelf() && !child->destroyed();
    });
    if (shownHint->activeSelf() != empty) shownHint->setActive(empty);
}

}  // namespace keepfall
