/*
 * Sets the battle interface to its starting look: pop-ups are hidden on creation, and at the start
 * the local castle, if it exists by then, writes its opening values.
 */
#include "duel/GameUI.h"

#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"

namespace keepfall::duel {

void GameUI::awake() {
    hideWarnings();
    kf::setShown(battleResultPanel, false);
    kf::setShown(selectionModeLabel, false);
    kf::setShown(bombRange, false);
}

void GameUI::start() {
    if (CastleMultiplayer* own = DuelShared::of(engine()).localCastle()) own->ShowStartValues(*this);
}

void GameUI::hideWarnings() {
    kf::setShown(goldWarning, false);
    // Both sides' warnings are hidden, so the caller need not know which side the castle is on.
    for (const kf::ObjectRef& warning : wrongSideWarnings) kf::setShown(warning, false);
}

}  // namespace keepfall::duel
