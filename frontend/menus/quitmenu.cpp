/*
 * Maps the quit panel's button names to quitting, returning to the menu or opening a link. The
 * link buttons change scale for the length of the routine, so each passes its own pair of pressed
 * and released sizes.
 */
#include "frontend/menus/quitmenu.h"

#include "frontend/menus/MenuRoutines.h"
#include "platform/config/GameSettings.h"
#include "platform/core/Engine.h"

namespace keepfall {

void quitmenu::onTap(const std::string& name) {
    const kf::GameSettings& settings = menu::settings(*this);
    if (name == "MenuButton_01") {
        // Quits without the tap sound or a wait.
        engine().requestQuit();
    } else if (name == "MenuButton_02") {
        startRoutine(menu::loadLevel(*this, menuTapSfx, objectTapped, "menu", menu::kShortWait));
    } else if (name == "MenuButton_03") {
        startRoutine(menu::pressAndOpen(*this, menuTapSfx, objectTapped, settings.storePageUrl,
                                        menu::kRatePressedScale, menu::kRateReleasedScale));
    } else if (name == "moregames") {
        // Only the first component differs between the two scales, 14 while pressed and 13 after.
        startRoutine(menu::pressAndOpen(*this, menuTapSfx, objectTapped, settings.moreGamesQuitUrl,
                                        menu::kMoreGamesPressedScale, menu::kMoreGamesReleasedScale));
    }
}

}  // namespace keepfall
