#pragma once

namespace kf {
class Engine;
}

namespace keepfall::duel {

// The duel battle scene "Duel Battle": the campaign's field tagged "Battle
// ground" with flags on both halves, the markers, the match controller (a
// scene object with a fixed network id), the duel interface and, on a touch
// screen, the touch controls "Mobile multiplayer". The duel castles come
// into it from the waiting room; their template is registered here too.
inline constexpr const char* kDuelBattleScene = "Duel Battle";
inline constexpr int kMatchControllerId = 1;
void registerDuelBattleScene(kf::Engine& engine);

}  // namespace keepfall::duel
