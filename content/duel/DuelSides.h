#pragma once
#include <glm/glm.hpp>

#include "content/battle/BattleTuning.h"

// The duel's two sides as the scene data of its castles, units and interface
// share them: the four side tags and the sides' colours. The master's castle
// stands where the campaign's enemy castle stands (red), the client's where
// the player's does (blue).
namespace keepfall::duel::sides {

inline constexpr const char* kMasterCastle = "Master Castle";
inline constexpr const char* kClientCastle = "Client Castle";
inline constexpr const char* kMasterUnit = "Master Unit";
inline constexpr const char* kClientUnit = "Client Unit";

inline glm::vec4 masterColour() { return tuning::battle().enemySideColour; }
inline glm::vec4 clientColour() { return tuning::battle().playerSideColour; }

}  // namespace keepfall::duel::sides
