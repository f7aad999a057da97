#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace kf {
class Console;
class Engine;
}  // namespace kf

namespace keepfall {

// The battle's class-wide and per-battle values: gold, start gold, selection
// mode, the end flags, kills, battle time, the bomb, the chosen unit type, both
// castles' strength and start strength, and the units alive per tag.
nlohmann::json battleState(kf::Engine& engine);
// One entry per unit tagged `tag`: template name, position, lives, selected,
// its target's name and whether it is attacking.
nlohmann::json unitList(kf::Engine& engine, const std::string& tag);
// Adds the console commands `battle` and `units TAG`.
void addBattleCommands(kf::Console& console);

}  // namespace keepfall
