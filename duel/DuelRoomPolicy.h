#pragma once
#include "protocol/ClientMessages.h"

namespace keepfall::duel {

// The duel castle's template, one for both players (content builds it).
inline constexpr const char* kDuelCastleTemplate = "Duel Castle";

// What a duel room lets the player who did not make it create: its one castle.
// The master makes every other battle object, so the room server refuses the rest.
kf::proto::CreationPolicy duelRoomPolicy();

}  // namespace keepfall::duel
