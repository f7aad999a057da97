#pragma once
#include <optional>
#include <string>

#include "duel/DuelResult.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Engine;
}

namespace keepfall::duel {

class CastleMultiplayer;

// Where the opponent was seen leaving before a result, for the menu to say.
enum class OpponentLeft { No, WaitingRoom, Battle };

// What the duel's classes share, one per engine (two engines in one process
// each have their own): this player's duel castle, the touch switches, the
// result of the battle on screen and why the last match broke off. The
// switches keep their values across scenes and matches.
struct DuelShared {
    kf::ObjectRef LocalCastle;       // this player's duel castle; empty until it exists
    bool deployMode = true;          // touch deploys are allowed
    bool selectionModeMove = false;  // a primary press gives a move order instead of a drag
    // Set at the result, cleared when a battle scene starts.
    std::optional<DuelResult> result;
    // Set where the opponent's leaving is noticed; the menu takes it when it starts.
    OpponentLeft opponentLeft = OpponentLeft::No;
    // The code of the private room this player opened, for the waiting room to show; empty otherwise.
    std::string roomCode;
    // The private room closed unjoined; the menu takes it when it starts.
    bool roomCodeExpired = false;
    // This player took the battle on screen over from a master whose connection
    // dropped: it plays on to the result even once the other is gone for good.
    // Cleared when a battle scene starts.
    bool carriesOn = false;
    // Both asked for a rematch: the battle scene about to start makes this player's castle afresh.
    bool rematchPending = false;

    // The engine's, made on first use.
    static DuelShared& of(kf::Engine& engine);
    CastleMultiplayer* localCastle() const;
};

}  // namespace keepfall::duel
