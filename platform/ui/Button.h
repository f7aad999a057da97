#pragma once
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace kf::ui {

// A button: a click on it (press and release on it, no drag) calls onClick
// while it is interactable.
class Button : public ComponentOf<Button, Selectable>, public PointerClickHandler {
public:
    Event<> onClick;

    // Presses the button from code (the automation console): calls onClick if interactable.
    void click();
    void onPointerClick(const PointerEventData& e) override;
};

}  // namespace kf::ui
