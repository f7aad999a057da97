#include "frontend/menus/TapMenu.h"

#include "platform/audio/AudioListenerVolume.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceService.h"

namespace keepfall {

void TapMenu::awake() {
    engine().setTimeScale(1.0f);
    if (auto* volume = engine().service<kf::AudioListenerVolume>()) volume->set(1.0f);
    objectTapped = {};
}

void TapMenu::start() {
    if (auto* device = engine().service<kf::DeviceService>()) device->keepScreenAwake(true);
}

void TapMenu::update() {
    inputManager();
    if (engine().input().getKey(kf::Key::Escape)) onBackHeld();
}

void TapMenu::inputManager() {
    kf::Object* pressed = taps.poll(engine());
    if (!pressed) return;
    objectTapped = pressed;
    onTap(pressed->name());
}

}  // namespace keepfall
