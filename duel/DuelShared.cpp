/*
 * Keeps the shared duel state as a service of the engine and resolves the local castle from it.
 */
#include "duel/DuelShared.h"

#include <memory>

#include "duel/CastleMultiplayer.h"
#include "platform/core/Engine.h"

namespace keepfall::duel {

DuelShared& DuelShared::of(kf::Engine& engine) {
    if (DuelShared* shared = engine.service<DuelShared>()) return *shared;
    auto shared = std::make_shared<DuelShared>();
    // Taken before the move, which leaves the pointer empty.
    DuelShared& ref = *shared;
    engine.provide<DuelShared>(std::move(shared));
    return ref;
}

CastleMultiplayer* DuelShared::localCastle() const {
    kf::Object* castle = LocalCastle.get();
    return castle ? castle->get<CastleMultiplayer>() : nullptr;
}

}  // namespace keepfall::duel
