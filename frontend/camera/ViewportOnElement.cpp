/*
 * Copies an interface element's screen rectangle into the camera's viewport each frame, as
 * fractions of the window.
 */
#include "frontend/camera/ViewportOnElement.h"

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace keepfall {

// Every frame: a window can change its shape at any time.
void ViewportOnElement::lateUpdate() {
    kf::Camera* camera = object().get<kf::Camera>();
    const kf::Object* target = element.get();
    const auto* rect = target ? target->get<kf::ui::RectTransform>() : nullptr;
    const kf::Screen& screen = engine().screen();
    // A missing camera or element, or a window with no area, leaves the last viewport standing and
    // avoids a division by zero.
    if (!camera || !rect || screen.width <= 0 || screen.height <= 0) return;
    const kf::ui::Rect r = rect->screenRect();
    const glm::vec2 size(float(screen.width), float(screen.height));
    // On a 1600 by 900 window, a 400 by 225 element at (1200, 0) gives min (0.75, 0) and size
    // (0.25, 0.25).
    camera->viewport = {r.min / size, r.size / size};
}

}  // namespace keepfall
