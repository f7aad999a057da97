#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf::ui {
class Slider;
}

namespace keepfall {

// The settings panel's interface scale slider. It shows the stored scale when
// its scene starts; a value the player picks is kept and applied once the
// pointer lets go, so the panel does not grow or shrink under a drag.
class InterfaceScaleSlider : public kf::ComponentOf<InterfaceScaleSlider> {
public:
    kf::Ref<kf::ui::Slider> slider;

    void start() override;
    void lateUpdate() override;
};

}  // namespace keepfall
