#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf::ui {
class Slider;
}

namespace keepfall {

// On a label beside a slider: shows the slider's value (whole numbers as
// they are, others with two decimals).
class SliderValue : public kf::ComponentOf<SliderValue> {
public:
    kf::Ref<kf::ui::Slider> slider;

    void lateUpdate() override;
};

}  // namespace keepfall
