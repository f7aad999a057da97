/*
 * Reports each press once: a mouse press at once, a touch when the button comes up.
 */
#include "frontend/camera/FieldTap.h"

#include "platform/core/Input.h"

namespace keepfall {

bool FieldTap::update(const kf::Input& input, bool overInterface) {
    if (input.getMouseButtonDown(0)) {
        if (input.touchCount() == 0) return true;
        touchPending_ = !overInterface;
        pinched_ = false;
    }
    if (!touchPending_) return false;
    // Stays set until the next press, so lifting the second finger first does not make it a tap
    // again.
    if (input.touchCount() > 1) pinched_ = true;
    if (!input.getMouseButtonUp(0)) return false;
    touchPending_ = false;
    return !pinched_;
}

}  // namespace keepfall
