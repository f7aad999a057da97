#pragma once
#include <string>

#include "battle/Mobile.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/PointerEvents.h"

namespace keepfall {

// An arrow button of the touch layout: holds its pan direction on the
// touch controls while a pointer presses it.
class ArrowButton : public kf::ComponentOf<ArrowButton>, public kf::ui::PointerDownHandler,
                    public kf::ui::PointerUpHandler {
public:
    std::string direction;  // "right", "left", "up" or "down"
    kf::Ref<Mobile> controls;

    void onPointerDown(const kf::ui::PointerEventData&) override {
        if (Mobile* m = controls.get()) m->moveCameraButtonDown(direction);
    }
    void onPointerUp(const kf::ui::PointerEventData&) override {
        if (Mobile* m = controls.get()) m->moveCameraButtonUp(direction);
    }
};

}  // namespace keepfall
