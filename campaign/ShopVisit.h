#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

#include "battle/AutoPlayer.h"
#include "battle/Strategy.h"

namespace kf {
class Engine;
class ScriptedInput;
}  // namespace kf

namespace keepfall {

class ScriptedPointer;

// The unit shop on the start panel, visited as a player of the strategy
// visits it: opened with its button, the wanted locked types bought while the
// gems last, in the strategy's order (the careful player the cheapest first,
// the best one the types of most value for their gold first; the beginner
// never opens it), saving up for the next one it cannot pay; then closed.
// Returns the names of the types bought.
nlohmann::json visitShop(ScriptedPointer& pointer, Strategy strategy);

// One campaign battle of the loaded battle scene: the shop on the start panel,
// then the battle played by the built-in player. Its report (runAutoplay's)
// gains "unitsBought".
nlohmann::json playBattle(kf::Engine& engine, kf::ScriptedInput& input, const AutoplayOptions& options);

}  // namespace keepfall
