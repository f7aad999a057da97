#pragma once
#include <optional>
#include <string_view>

namespace keepfall {

struct Troop;

// The built-in players. Each plays only through the input a person gives.
//   Beginner: deploys the cheapest unit in front of the own castle whenever
//             the gold allows; never shops, bombs or gives orders.
//   Careful:  buys the cheapest locked units with its gems, deploys a mix
//             (the types of more value for their gold more often) just short
//             of the enemy nearest its castle, bombs crowds of four and sends
//             its units at enemies that reach the castle.
//   Best:     buys and deploys the units that give the most fight for their
//             price, saving up for them; otherwise plays as the careful one
//             but bombs only crowds of six.
enum class Strategy { Beginner, Careful, Best };

std::optional<Strategy> strategyFromName(std::string_view name);
std::string_view strategyName(Strategy strategy);

// How much fighting a unit type gives for its gold: damage times lives over
// the price squared, since a side's strength grows with the square of its
// numbers. Ranged units count double: they fight from behind the line.
float valueForGold(const Troop& troop);

}  // namespace keepfall
