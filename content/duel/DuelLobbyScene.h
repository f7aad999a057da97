#pragma once

namespace kf {
class Engine;
}

namespace keepfall::duel {

// The duel's waiting room "Duel Lobby": where each player's duel castle is
// made and the master takes both players into the battle.
inline constexpr const char* kDuelLobbyScene = "Duel Lobby";
void registerDuelLobbyScene(kf::Engine& engine);

}  // namespace keepfall::duel
