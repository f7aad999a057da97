/*
 * Keeps a value within a range and mirrors it in the anchors of two child rectangles. Each change
 * of the value goes through set, which constrains, compares, stores, redraws and then notifies, so
 * a listener finds the new value and the moved handle. Pointer positions come in as a fraction of
 * the rectangle's width.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace kf::ui {

float Slider::constrain(float v) const {
    // The ends may be reversed (min 10, max 0); clamp needs them in order.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    v = constrain(v);
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    // Redrawn here because set returns early if the value still fits, though its fraction changes:
    // 5 moves from 0.5 to 0.25 when 0..10 becomes 0..20.
    updateVisuals();
    setValue(value_);
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    setValue(value_);
}

void Slider::setFromPointer(glm::vec2 screen) {
    const RectTransform* r = object().get<RectTransform>();
    if (!r) return;
    const Rect area = r->screenRect();
    if (area.size.x <= 0.0f) return;
    setNormalizedValue((screen.x - area.min.x) / area.size.x);
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEventData& e) {
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::updateVisuals() {
    // setRange redraws before the value is constrained, so the fraction may lie outside 0..1.
    const float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (Object* fill = object().findDescendant("Fill"))
        if (RectTransform* r = fill->get<RectTransform>()) r->anchorMax.x = t;
    if (Object* handle = object().findDescendant("Handle"))
        if (RectTransform* r = handle->get<RectTransform>()) r->anchorMin.x = r->anchorMax.x = t;
}

}  // namespace kf::ui
