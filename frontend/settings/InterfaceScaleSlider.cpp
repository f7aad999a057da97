/*
 * Polls rather than listens: each frame the slider is compared with the engine's scale, and a
 * differing value goes to InterfaceScale::choose once no mouse button or touch is down.
 */
#include "frontend/settings/InterfaceScaleSlider.h"

#include "frontend/settings/InterfaceScale.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Slider.h"

namespace keepfall {

void InterfaceScaleSlider::start() {
    kf::ui::Slider* s = slider.get();
    const auto* store = engine().service<kf::KeyValueStore>();
    // Only the widget changes here; the engine's scale is left alone.
    if (s && store) s->setValueWithoutNotify(InterfaceScale::stored(*store));
}

void InterfaceScaleSlider::lateUpdate() {
    const kf::ui::Slider* s = slider.get();
    if (!s || s->value() == engine().screen().interfaceScale) return;
    const kf::Input& input = engine().input();
    if (input.getMouseButton(0) || input.touchCount() > 0) return;
    InterfaceScale::choose(engine(), s->value());
}

}  // namespace keepfall
