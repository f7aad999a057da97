/*
 * Finds the engine's one shared duel record and, through it, this player's castle component; that
 * lookup gives null while the reference holds no object.
 */
#include "duel/DuelShared.h"

#include "duel/CastleMultiplayer.h"
#include "platform/core/EngineShared.h"

namespace keepfall::duel {

DuelShared& DuelShared::of(kf::Engine& engine) { return kf::engineShared<DuelShared>(engine); }

CastleMultiplayer* DuelShared::localCastle() const {
    kf::Object* castle = LocalCastle.get();
    return castle ? castle->get<CastleMultiplayer>() : nullptr;
}

}  // namespace keepfall::duel
