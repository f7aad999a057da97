/*
 * Rewrites the text on its own object in each late update from the slider's current value: 2 shows
 * as "2", 2.5 as "2.50".
 */
#include "frontend/settings/SliderValue.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Object.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace keepfall {

void SliderValue::lateUpdate() {
    auto* text = object().get<kf::ui::Text>();
    if (!text || !slider) return;
    const float v = slider->value();
    char shown[32];
    std::snprintf(shown, sizeof shown, v == std::round(v) ? "%.0f" : "%.2f", double(v));
    text->text = shown;
}

}  // namespace keepfall
