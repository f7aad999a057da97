/*
 * Pauses a level on the back key and serves the pause panel's choices. Time scale 0 doubles as the
 * paused state: update() sets it and gameContinue() clears it.
 */
#include "frontend/menus/levelmenu.h"

#include "frontend/ads/ReklamScript.h"
#include "platform/core/Engine.h"

namespace keepfall {

void levelmenu::update() {
    // While the game is already stopped the key is ignored here, so it neither pauses twice nor
    // resumes.
    if (engine().timeScale() == 0.0f || !engine().input().backKeyDown()) return;
    engine().setTimeScale(0.0f);
    ReklamScript::ShowFullScreenAd(engine());
    if (kf::Object* panel = pausemenu.get()) panel->setActive(true);
}

void levelmenu::home() {
    ReklamScript::BannerGoster();
    engine().loadScene("menu");
}

void levelmenu::replay() {
    ReklamScript::ShowFullScreenAd(engine());
    // Loading the active scene by its own index restarts the level.
    engine().loadScene(engine().activeSceneIndex());
}

void levelmenu::nextlevel() {
    ReklamScript::BannerGoster();
    engine().loadScene("levelselect");
}

void levelmenu::gameContinue() {
    engine().setTimeScale(1.0f);
    if (kf::Object* panel = pausemenu.get()) panel->setActive(false);
}

}  // namespace keepfall
