#include "duel/DuelLeavePanel.h"

#include "duel/GameUI.h"
#include "frontend/ads/FullScreenAds.h"
#include "frontend/menus/ConfirmPanel.h"
#include "platform/core/Engine.h"

namespace keepfall::duel {

namespace {
void show(const kf::ObjectRef& o, bool shown) {
    if (kf::Object* object = o.get()) object->setActive(shown);
}
bool shown(const kf::ObjectRef& o) { return o && o->activeInHierarchy(); }
}  // namespace

void DuelLeavePanel::update() {
    if (!battleInView()) {
        // The result covers the battle: nothing is left to leave.
        resume();
        return;
    }
    if (engine().input().backKeyDown()) answerBackKey();
}

bool DuelLeavePanel::battleInView() const { return gameUI && shown(gameUI->gamePanel); }

void DuelLeavePanel::answerBackKey() {
    if (ConfirmPanel* q = question.get(); q && q->isOpen()) q->no();
    else if (shown(panel)) resume();
    else open();
}

void DuelLeavePanel::open() { show(panel, true); }

void DuelLeavePanel::resume() {
    show(panel, false);
    if (ConfirmPanel* q = question.get(); q && q->isOpen()) q->no();
}

void DuelLeavePanel::askSurrender() {
    show(panel, false);
    if (ConfirmPanel* q = question.get()) q->open();
}

void DuelLeavePanel::surrender() {
    FullScreenAds::ShowFullScreenAd(engine());
    engine().loadScene(kMenuScene);
}

}  // namespace keepfall::duel
