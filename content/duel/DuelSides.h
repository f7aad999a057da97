#pragma once

// The duel's two sides as the scene data of its castles, units and interface
// share them: the four side tags. The master's castle stands where the
// campaign's enemy castle stands, the client's where the player's does; the
// colours they are drawn in are the duel's one rule (sideColourOf).
namespace keepfall::duel::sides {

inline constexpr const char* kMasterCastle = "Master Castle";
inline constexpr const char* kClientCastle = "Client Castle";
inline constexpr const char* kMasterUnit = "Master Unit";
inline constexpr const char* kClientUnit = "Client Unit";

}  // namespace keepfall::duel::sides
