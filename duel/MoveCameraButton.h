#pragma once
#include <string>

#include "duel/MobileMultiplayer.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/PointerEvents.h"

namespace keepfall::duel {

// A camera button of the duel's touch controls: reports its press and
// release with its direction text.
class MoveCameraButton : public kf::ComponentOf<MoveCameraButton>, public kf::ui::PointerDownHandler,
                         public kf::ui::PointerUpHandler {
public:
    std::string direction;  // "right", "left", "up" or "down"
    kf::Ref<MobileMultiplayer> controls;

    void onPointerDown(const kf::ui::PointerEventData&) override {
        if (MobileMultiplayer* m = controls.get()) m->MoveCameraButtonDown(direction);
    }
    void onPointerUp(const kf::ui::PointerEventData&) override {
        if (MobileMultiplayer* m = controls.get()) m->MoveCameraButtonUp(direction);
    }
};

}  // namespace keepfall::duel
