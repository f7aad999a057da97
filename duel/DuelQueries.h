#pragma once
#include <nlohmann/json.hpp>

namespace kf {
class Console;
class Engine;
}  // namespace kf

namespace keepfall::duel {

// The duel as this player sees it: role, both castles' strengths, gold, bomb,
// selection mode, kills, units per side, whether the battle ended and the
// result panel's texts.
nlohmann::json duelState(kf::Engine& engine);

// Adds the console's `duel` query.
void addDuelCommands(kf::Console& console);

}  // namespace keepfall::duel
