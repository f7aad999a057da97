/*
 * Copies the watched object's own active flag to the marker.
 */
#include "frontend/behaviours/ShownWith.h"

#include "platform/core/Object.h"

namespace keepfall {

void ShownWith::lateUpdate() {
    kf::Object* mark = marker.get();
    const kf::Object* panel = watched.get();
    if (!mark) return;
    // A missing panel counts as hidden.
    const bool shown = panel && panel->activeSelf();
    if (mark->activeSelf() != shown) mark->setActive(shown);
}

}  // namespace keepfall
