#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace keepfall {

// What a campaign level looks like in the one battle scene: which unit
// objects stand on each side, which scenery variant, which flag flies and the
// title. Every level from 1 to 75 has its entry; other numbers fall back as
// each function says.
class LevelLook {
public:
    static constexpr int kUnitObjects = 5;  // per side
    static constexpr int kUnitGroups = 12;
    static constexpr int kVariants = 5;
    static constexpr int kFlags = 10;

    // The unit objects a group shows, by position 0..4 (EnemyUnit1 .. EnemyUnit5).
    struct UnitGroup {
        std::array<bool, kUnitObjects> enemy;
        std::array<bool, kUnitObjects> player;
    };

    // Group 1..12 of the unit objects; every level from 27 on, and any number
    // outside 1 to 75, uses group 12.
    static int unitGroup(int level);
    // The objects of group 1..12 (a group outside that range shows none).
    static UnitGroup unitGroupObjects(int group);
    // Scenery variant 1..5, or nothing from level 61 on and outside 1 to 75.
    static std::optional<int> sceneryVariant(int level);
    // The flag 0..9 (sweden, belgium, holland, italy, germany, france, uk,
    // spain, russia, usa), or nothing from level 26 on and outside 1 to 75.
    static std::optional<int> flag(int level);
    // The city the level is fought over, or nothing outside 1 to 75.
    static std::optional<std::string_view> city(int level);
    // "LEVEL 1" .. "LEVEL 75", or nothing outside 1 to 75.
    static std::optional<std::string> title(int level);
};

}  // namespace keepfall
