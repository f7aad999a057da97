#pragma once
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace kf::ui {

// A horizontal slider from minValue (left) to maxValue (right). The value is
// kept in range (and rounded with wholeNumbers); onValueChanged is called when
// a set changes it. Pressing or dragging on the slider moves the value to the
// pointer. Its look: a child "Fill" stretched from the left edge to the value
// and a child "Handle" standing at the value (both optional, found by name).
class Slider : public ComponentOf<Slider, Selectable>, public DragHandler {
public:
    Event<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);               // calls onValueChanged if the value changes
    void setValueWithoutNotify(float v);
    float normalizedValue() const;        // 0..1 across the range
    void setNormalizedValue(float t);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Each re-applies the range to the current value (notifying when it changes).
    void setRange(float min, float max);
    void setWholeNumbers(bool whole);

    void awake() override { updateVisuals(); }
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

private:
    float constrain(float v) const;
    void set(float v, bool notify);
    void setFromPointer(glm::vec2 screen);
    void updateVisuals();

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

}  // namespace kf::ui
