#pragma once

namespace kf {
class Engine;
}

namespace keepfall::duel {

// The duel menu "Start Menu": the name screen, the player's name, the battle
// and back buttons and the status line of the search.
inline constexpr const char* kDuelMenuScene = "Start Menu";
void registerDuelMenuScene(kf::Engine& engine);

}  // namespace keepfall::duel
