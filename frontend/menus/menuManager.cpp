/*
 * Maps the main menu's button names to scene loads, link openings and sharing. Addresses and share
 * text are read from the game settings, and the timed work is left to the shared menu routines.
 */
#include "frontend/menus/menuManager.h"

#include "frontend/menus/MenuRoutines.h"
#include "platform/config/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceService.h"

namespace keepfall {

void menuManager::awake() {
    // The base version must still run: it resets time scale, volume and the notice, which this
    // override would otherwise skip.
    TapMenu::awake();
    const kf::GameSettings& settings = menu::settings(*this);
    subject = settings.shareSubject;
    // A body already filled in is kept, whereas the subject is always replaced.
    if (body.empty()) body = settings.shareBody;
}

void menuManager::onTap(const std::string& name) {
    const kf::GameSettings& settings = menu::settings(*this);
    if (name == "MenuButton_01") {
        startRoutine(menu::loadLevel(*this, menuTapSfx, objectTapped, "levelselect", menu::kMenuLoadWait));
    } else if (name == "MenuButton_02") {
        // openLink takes the address by value, so the routine holds its own copy through the wait.
        startRoutine(menu::openLink(*this, menuTapSfx, settings.storePageUrl));
    } else if (name == "MenuButton_03") {
        startRoutine(menu::openLink(*this, menuTapSfx, settings.moreGamesUrl));
    } else if (name == "MenuButton_05") {
        startRoutine(menu::openLink(*this, menuTapSfx, settings.privacyPolicyUrl));
    } else if (name == "MenuButton_06") {
        OnAndroidTextSharingClick();
    }
}

void menuManager::onBackHeld() { startRoutine(menu::quitLevel(*this, menuTapSfx, "quit")); }

void menuManager::OnAndroidTextSharingClick() { startRoutine(ShareAndroidText()); }

kf::Routine menuManager::ShareAndroidText() {
    // Sharing is put off until the end of the frame in which the button was tapped.
    co_await kf::endOfFrame();
    auto* device = engine().service<kf::DeviceService>();
    if (!device) co_return;
    // The body is what is shared; the subject only titles a chooser where the device has one.
    std::string answer = device->shareText(body);
    // An empty answer shows no notice; other text from the device goes to the notice label.
    if (!answer.empty()) tell(std::move(answer));
}

}  // namespace keepfall
