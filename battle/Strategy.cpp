/*
 * Converts strategies to and from their names, and scores a unit type from its price and its
 * template's stats.
 */
#include "battle/Strategy.h"

#include "battle/Character.h"
#include "battle/Troop.h"

namespace keepfall {

namespace {
constexpr float kRangedReach = 6.0f;  // units that stop farther than this shoot
}

std::optional<Strategy> strategyFromName(std::string_view name) {
    if (name == "beginner") return Strategy::Beginner;
    if (name == "careful") return Strategy::Careful;
    if (name == "best") return Strategy::Best;
    // Matching is exact and case-sensitive, so "Best" ends here too.
    return std::nullopt;
}

std::string_view strategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::Beginner: return "beginner";
        case Strategy::Careful: return "careful";
        case Strategy::Best: return "best";
    }
    return "beginner";
}

float valueForGold(const Troop& troop) {
    const Character* unit = troop.deployableTroops ? unitOf(*troop.deployableTroops) : nullptr;
    // Also keeps the division below from a zero price.
    if (!unit || troop.troopCosts <= 0) return 0.0f;
    const float price = float(troop.troopCosts);
    const float ranged = unit->castleStoppingDistance > kRangedReach ? 2.0f : 1.0f;
    // Damage 10 and lives 30 at price 10 score 3; doubling the price leaves 0.75, and ranged reach
    // would make that 1.5.
    return unit->damage * unit->lives * ranged / (price * price);
}

}  // namespace keepfall
