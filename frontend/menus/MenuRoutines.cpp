/*
 * Runs the menus' delayed scene loads and link openings as coroutines that give their feedback
 * first, wait, then act. The two loaders raise the flag that nowLoading polls, so the overlay
 * fades during the wait. The link routines leave that flag alone and report a refusal through
 * TapMenu::tell.
 */
#include "frontend/menus/MenuRoutines.h"

#include "frontend/menus/TapMenu.h"
#include "frontend/menus/TapSound.h"
#include "frontend/nowLoading.h"
#include "platform/config/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceService.h"

namespace keepfall::menu {

void setScale(const kf::ObjectRef& button, glm::vec3 scale) {
    if (kf::Object* o = button.get()) o->transform().setLocalScale(scale);
}

const kf::GameSettings& settings(kf::Component& self) {
    // Static, so the returned reference stays valid when the engine has no settings service.
    static const kf::GameSettings defaults;
    const auto* found = self.engine().service<kf::GameSettings>();
    return found ? *found : defaults;
}

void openAddress(TapMenu& self, const std::string& address) {
    // Without a device service nothing opens and no notice appears; the notice answers only a
    // refusal by openUrl.
    auto* device = self.engine().service<kf::DeviceService>();
    if (device && !device->openUrl(address)) self.tell(kLinkRefused);
}

// The clip, button and scene name are taken by value because the coroutine outlives the call that
// starts it; a reference to a caller's temporary would dangle after the wait.
kf::Routine loadLevel(kf::Component& self, kf::AudioClipPtr sfx, kf::ObjectRef pressed, std::string scene, float wait) {
    playSfx(self, sfx);
    setScale(pressed, kPressedScale);
    nowLoading::canFade(self.engine()) = true;
    co_await kf::seconds(wait);
    self.engine().loadScene(scene);
}

kf::Routine quitLevel(kf::Component& self, kf::AudioClipPtr sfx, std::string scene) {
    playSfx(self, sfx);
    nowLoading::canFade(self.engine()) = true;
    co_await kf::seconds(kShortWait);
    self.engine().loadScene(scene);
}

kf::Routine pressAndOpen(TapMenu& self, kf::AudioClipPtr sfx, kf::ObjectRef pressed, std::string address,
                         glm::vec3 pressedScale, glm::vec3 releasedScale) {
    playSfx(self, sfx);
    setScale(pressed, pressedScale);
    co_await kf::seconds(kShortWait);
    openAddress(self, address);
    setScale(pressed, releasedScale);
}

kf::Routine openLink(TapMenu& self, kf::AudioClipPtr sfx, std::string address) {
    playSfx(self, sfx);
    co_await kf::seconds(kShortWait);
    openAddress(self, address);
}

}  // namespace keepfall::menu
