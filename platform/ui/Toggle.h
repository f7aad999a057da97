#pragma once
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace kf::ui {

// An on/off switch: a click flips it. Its child "Checkmark" (optional) is shown
// exactly while it is on.
class Toggle : public ComponentOf<Toggle, Selectable>, public PointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return on_; }
    void setIsOn(bool on);  // calls onValueChanged if it changes
    void setIsOnWithoutNotify(bool on);

    void awake() override { updateVisuals(); }
    void onPointerClick(const PointerEventData& e) override;

private:
    void updateVisuals();
    bool on_ = false;
};

}  // namespace kf::ui
