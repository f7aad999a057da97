#include "duel/GameUI.h"

#include "platform/core/Object.h"

namespace keepfall::duel {

namespace {
void hide(const kf::ObjectRef& o) {
    if (kf::Object* object = o.get()) object->setActive(false);
}
}  // namespace

void GameUI::awake() {
    hide(goldWarning);
    hide(battleResultPanel);
    hide(selectionModeLabel);
    hide(bombRange);
    for (const kf::ObjectRef& warning : wrongSideWarnings) hide(warning);
}

}  // namespace keepfall::duel
