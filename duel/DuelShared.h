#pragma once
#include "platform/core/ObjectRef.h"

namespace kf {
class Engine;
}

namespace keepfall::duel {

class CastleMultiplayer;

// What the duel's classes share, one per engine (two engines in one process
// each have their own): this player's duel castle and the touch switches.
// The switches keep their values across scenes and matches.
struct DuelShared {
    kf::ObjectRef LocalCastle;       // this player's duel castle; empty until it exists
    bool deployMode = true;          // touch deploys are allowed
    bool selectionModeMove = false;  // a primary press gives a move order instead of a drag

    // The engine's, made on first use.
    static DuelShared& of(kf::Engine& engine);
    CastleMultiplayer* localCastle() const;
};

}  // namespace keepfall::duel
