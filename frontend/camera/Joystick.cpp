/*
 * Turns a pointer position into a tilt, feeds it to the input axes and moves the knob along. Press
 * and drag share follow(); release and destruction report zero.
 */
#include "frontend/camera/Joystick.h"

#include <algorithm>
#include <cmath>

#include "keys/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"

namespace keepfall {

glm::vec2 Joystick::response(glm::vec2 offset) const {
    glm::vec2 tilt = radius > 0.0f ? offset / radius : glm::vec2(0.0f);
    // Scales both parts together, so a pull beyond the radius keeps its direction.
    if (const float length = glm::length(tilt); length > 1.0f) tilt /= length;
    // The power is taken of the absolute value, as a negative base with a fractional exponent
    // gives NaN. At sensitivity 1.5 a tilt of -0.5 becomes about -0.35.
    auto curve = [this](float v) { return std::copysign(std::pow(std::abs(v), sensitivity), v); };
    return {curve(tilt.x), curve(tilt.y)};
}

void Joystick::onPointerDown(const kf::ui::PointerEventData& e) { follow(e.position); }

void Joystick::onDrag(const kf::ui::PointerEventData& e) { follow(e.position); }

void Joystick::onPointerUp(const kf::ui::PointerEventData&) {
    if (kf::Object* k = knob.get())
        if (auto* rect = k->get<kf::ui::RectTransform>()) rect->anchoredPosition = glm::vec2(0.0f);
    report(glm::vec2(0.0f));
}

void Joystick::onDestroy() { report(glm::vec2(0.0f)); }

void Joystick::follow(glm::vec2 pointer) {
    auto* base = object().get<kf::ui::RectTransform>();
    if (!base) return;
    const glm::vec2 offset = pointer - base->screenRect().center();
    glm::vec2 v = response(offset);
    const auto* store = engine().service<kf::KeyValueStore>();
    // Negates only the reported axes; the knob still follows the finger.
    if (store && store->getInt(keys::kCamera) != 1) v = -v;
    if (kf::Object* k = knob.get())
        if (auto* rect = k->get<kf::ui::RectTransform>()) {
            // Converts screen pixels to the knob's own units: a reach of 60 at scale 2 is 30.
            const float scale = rect->scaleFactor() > 0.0f ? rect->scaleFactor() : 1.0f;
            const float reach = std::min(glm::length(offset), radius);
            // A zero offset cannot be normalized.
            rect->anchoredPosition = glm::length(offset) > 0.0f ? glm::normalize(offset) * reach / scale : glm::vec2(0.0f);
        }
    report(v);
}

void Joystick::report(glm::vec2 axes) {
    axes_ = axes;
    engine().input().setAxisExtra("Horizontal", axes.x);
    engine().input().setAxisExtra("Vertical", axes.y);
}

}  // namespace keepfall
