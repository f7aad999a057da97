/*
 * Gives the tap menus their shared frame loop: creation resets time scale, volume and notice, and
 * each update polls the taps before the back key. A tap is stored in objectTapped before onTap
 * runs, so handlers can pass it to the routines that squash the button.
 */
#include "frontend/menus/TapMenu.h"

#include "platform/audio/AudioListenerVolume.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/device/DeviceService.h"
#include "platform/ui/Text.h"

namespace keepfall {

void TapMenu::awake() {
    // The menu routines wait on the scaled clock, so a time scale left at 0 would stall them.
    engine().setTimeScale(1.0f);
    if (auto* volume = engine().service<kf::AudioListenerVolume>()) volume->set(1.0f);
    objectTapped = {};
    kf::setShown(notice, false);
}

void TapMenu::tell(std::string text) { startRoutine(showNotice(std::move(text))); }

kf::Routine TapMenu::showNotice(std::string text) {
    kf::Object* label = notice.get();
    // Without a notice label the message is dropped.
    if (!label) co_return;
    if (auto* t = label->get<kf::ui::Text>()) t->text = std::move(text);
    label->setActive(true);
    co_await kf::seconds(kNoticeSeconds);
    kf::setShown(notice, false);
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
