#include "frontend/behaviours/PortraitPlacement.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace keepfall {

void PortraitPlacement::start() {
    if (const auto* rect = object().get<kf::ui::RectTransform>())
        landscape_ = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta};
    portraitShown_ = false;
    lateUpdate();
}

// Every frame: a window can turn or change its shape at any time.
void PortraitPlacement::lateUpdate() {
    auto* rect = object().get<kf::ui::RectTransform>();
    if (!rect) return;
    const kf::Screen& screen = engine().screen();
    const bool tall = screen.height > screen.width;
    if (tall == portraitShown_) return;
    (tall ? portrait : landscape_).applyTo(*rect);
    portraitShown_ = tall;
}

}  // namespace keepfall
