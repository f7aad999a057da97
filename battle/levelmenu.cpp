#include "battle/levelmenu.h"

#include "battle/Manager.h"
#include "frontend/ads/ReklamScript.h"
#include "frontend/menus/BackClosesPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"

namespace keepfall {

void levelmenu::update() {
    if (!engine().input().backKeyDown()) return;
    // A panel over the battle (mission, settings, shop) closes first; the pause panel never stacks on it.
    if (BackClosesPanel::closeTopmost(scene())) return;
    if (engine().timeScale() == 0.0f) return;
    engine().setTimeScale(0.0f);
    ReklamScript::ShowFullScreenAd(engine());
    kf::setShown(pausemenu, true);
}

void levelmenu::home() {
    ReklamScript::BannerGoster(engine());
    engine().loadScene("menu");
}

void levelmenu::replay() {
    ReklamScript::ShowFullScreenAd(engine());
    engine().loadScene(engine().activeSceneIndex());
}

void levelmenu::nextlevel() {
    ReklamScript::BannerGoster(engine());
    engine().loadScene("levelselect");
}

void levelmenu::gameContinue() {
    // A battle that has ended stays still behind its end panel.
    if (!Manager::gameOver(engine()) && !Manager::victory(engine())) engine().setTimeScale(1.0f);
    kf::setShown(pausemenu, false);
}

}  // namespace keepfall
