/*
 * Turns the two tap names and the held back key into timed scene changes. The campaign goes
 * straight to the shared loader, while the duel waits and handles the advertisements before it
 * starts that same loader.
 */
#include "frontend/menus/ONOFFSELECT.h"

#include "frontend/ads/ReklamScript.h"
#include "frontend/menus/MenuRoutines.h"
#include "frontend/menus/TapSound.h"

namespace keepfall {

void ONOFFSELECT::onTap(const std::string& name) {
    if (name == "MenuButton_02") {
        startRoutine(menu::loadLevel(*this, menuTapSfx, objectTapped, "levelselect", menu::kMenuLoadWait));
    } else if (name == "MenuButton_01") {
        startRoutine(loadDuel());
    }
}

void ONOFFSELECT::onBackHeld() {
    ReklamScript::ShowFullScreenAd(engine());
    startRoutine(menu::quitLevel(*this, menuTapSfx, "menu"));
}

// The wait of 0.5 s here and 2.5 s in loadLevel add up to about 3 s from tap to scene change; the
// squash and the overlay begin only with the second stage.
kf::Routine ONOFFSELECT::loadDuel() {
    playSfx(*this, menuTapSfx);
    co_await kf::seconds(menu::kShortWait);
    ReklamScript::ShowFullScreenAd(engine());
    ReklamScript::BannerGizle(engine());
    startRoutine(menu::loadLevel(*this, menuTapSfx, objectTapped, "Start Menu", menu::kMenuLoadWait));
}

}  // namespace keepfall
