/*
 * Steers a duel's leave panel and surrender question from the back key, and closes both as soon as
 * the battle is out of view.
 */
#include "duel/DuelLeavePanel.h"

#include "duel/GameUI.h"
#include "frontend/ads/FullScreenAds.h"
#include "frontend/menus/ConfirmPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"

namespace keepfall::duel {

void DuelLeavePanel::update() {
    if (!battleInView()) {
        // The result covers the battle: nothing is left to leave.
        resume();
        return;
    }
    if (engine().input().backKeyDown()) answerBackKey();
}

bool DuelLeavePanel::battleInView() const { return gameUI && kf::showing(gameUI->gamePanel); }

void DuelLeavePanel::answerBackKey() {
    // The question is tested first because askSurrender() has hidden the panel: testing the panel
    // alone would open it while the question is up.
    if (ConfirmPanel* q = question.get(); q && q->isOpen()) q->no();
    else if (kf::showing(panel)) resume();
    else open();
}

void DuelLeavePanel::open() { kf::setShown(panel, true); }

// An open question is answered with no, for a result that comes while it is up.
void DuelLeavePanel::resume() {
    kf::setShown(panel, false);
    if (ConfirmPanel* q = question.get(); q && q->isOpen()) q->no();
}

void DuelLeavePanel::askSurrender() {
    kf::setShown(panel, false);
    if (ConfirmPanel* q = question.get()) q->open();
}

void DuelLeavePanel::surrender() {
    FullScreenAds::ShowFullScreenAd(engine());
    engine().loadScene(kMenuScene);
}

}  // namespace keepfall::duel
