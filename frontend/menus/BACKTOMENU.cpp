/*
 * Turns the held back key into a delayed scene change, leaving the sound, the overlay and the wait
 * to menu::quitLevel.
 */
#include "frontend/menus/BACKTOMENU.h"

#include "frontend/ads/ReklamScript.h"
#include "frontend/menus/MenuRoutines.h"
#include "platform/core/Engine.h"

namespace keepfall {

void BACKTOMENU::update() {
    if (!engine().input().getKey(kf::Key::Escape)) return;
    ReklamScript::ShowFullScreenAd(engine());
    startRoutine(menu::quitLevel(*this, menuTapSfx, "menu"));
}

}  // namespace keepfall
