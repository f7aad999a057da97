/*
 * Fades the first image under its object along a squared curve, then destroys the object once the
 * time is up.
 */
#include "frontend/behaviours/FadeIn.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"

namespace keepfall {

void FadeIn::update() {
    elapsed_ += engine().clock().unscaledDeltaTime();
    // A `seconds` of zero or less gives 0, so the object goes on the first update.
    const float left = seconds > 0.0f ? std::max(0.0f, 1.0f - elapsed_ / seconds) : 0.0f;
    if (auto* cover = object().getInChildren<kf::ui::Image>()) cover->colour.a = left * left;
    if (left == 0.0f) scene().destroy(object());
}

}  // namespace keepfall
