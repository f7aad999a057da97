#include "platform/ui/PressLift.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace kf::ui {

void PressLift::lateUpdate() {
    const Selectable* s = object().get<Selectable>();
    const Selectable::State state = s ? s->state() : Selectable::State::Normal;
    // A press shows at once, as a key would; the rise and the fall ease.
    if (state == Selectable::State::Pressed) {
        offset_ = pressed;
        return;
    }
    const glm::vec2 target = state == Selectable::State::Highlighted ? glm::vec2(0.0f, hoverLift) : glm::vec2(0.0f);
    const float dt = engine().clock().unscaledDeltaTime();
    const float k = easeSeconds > 0.0f ? 1.0f - std::exp(-dt / easeSeconds) : 1.0f;
    offset_ += (target - offset_) * k;
    if (glm::length(target - offset_) < 0.05f) offset_ = target;
}

}  // namespace kf::ui
