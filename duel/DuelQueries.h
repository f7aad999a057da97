#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace kf {
class Console;
class Engine;
}  // namespace kf

namespace keepfall::duel {

struct DuelResult;

// The result on this player's screen: the battle scene's match has started
// and its battle ended; null otherwise.
const DuelResult* resultOnScreen(kf::Engine& engine);

// Where this player is in the duel: "menu", "waiting room", "loading" (the
// battle scene before "StartGame"), "banner", "battle" or "result"; empty
// outside the duel's scenes.
std::string duelPhase(kf::Engine& engine);

// The duel as this player sees it: phase, role, both castles' strengths, gold, bomb,
// selection mode, kills, units per side, whether the battle ended and the
// result panel's texts. At the result the field's figures are the result's
// (the castles leave with the room); this player's castle's own (gold, bomb)
// only while it is there.
nlohmann::json duelState(kf::Engine& engine);

// Adds the console's `duel` query.
void addDuelCommands(kf::Console& console);

}  // namespace keepfall::duel
