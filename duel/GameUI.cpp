#include "duel/GameUI.h"

#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "platform/core/Engine.h"

namespace keepfall::duel {

namespace {
void hide(const kf::ObjectRef& o) {
    if (kf::Object* object = o.get()) object->setActive(false);
}
}  // namespace

void GameUI::awake() {
    hideWarnings();
    hide(battleResultPanel);
    hide(selectionModeLabel);
    hide(bombRange);
}

void GameUI::start() {
    if (CastleMultiplayer* own = DuelShared::of(engine()).localCastle()) own->ShowStartValues(*this);
}

void GameUI::hideWarnings() {
    hide(goldWarning);
    for (const kf::ObjectRef& warning : wrongSideWarnings) hide(warning);
}

}  // namespace keepfall::duel
