/*
 * Adds the interface scale slider and its value text to the panel, and wires both to the same
 * slider: SliderValue on the text, InterfaceScaleSlider on the holder.
 */
#include "content/frontend/InterfaceScaleControl.h"

#include "content/frontend/HudLook.h"
#include "frontend/settings/InterfaceScale.h"
#include "frontend/settings/InterfaceScaleSlider.h"
#include "frontend/settings/SliderValue.h"
#include "platform/core/Object.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace keepfall {

void interfaceScaleControl(kf::Object& holder, kf::Object& panel, const kf::ui::Placement& at) {
    kf::ui::Slider& slider =
        kf::ui::slider(panel, "Interface scale slider", at, InterfaceScale::kMin, InterfaceScale::kMax, InterfaceScale::kDefault);
    kf::ui::Placement beside = at;
    // The value box is 80 wide and centred 50 past the slider's right end, which leaves a gap of
    // 10 between them when placements are centred.
    beside.position.x += at.size.x * 0.5f + 50.0f;
    beside.size = {80.0f, at.size.y};
    kf::ui::Text& shown = hud::label(panel, "Interface scale slider value", "", beside, 18, kf::ui::Alignment::MiddleLeft);
    shown.object().add<SliderValue>().slider = &slider;
    holder.add<InterfaceScaleSlider>().slider = &slider;
}

}  // namespace keepfall
