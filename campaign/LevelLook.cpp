/*
 * Answers what a level looks like from constant tables, without state and without reading the
 * store. A number is checked before it becomes an index, and levels are shifted down by one
 * because they start at 1 and arrays at 0; the last-digit table is the exception. The tables end
 * at different levels, so past its end a lookup gives either the last unit group or an empty
 * optional.
 */
#include "campaign/LevelLook.h"

#include "keys/StoredKeys.h"

namespace keepfall {

namespace {
using Group = LevelLook::UnitGroup;
// Short names keep the table below readable as a grid: o is an object that is shown, _ one that is
// hidden. In each row the enemy's five come first, then the player's.
constexpr bool o = true, _ = false;

// Groups 1 to 12; the player's side matches the enemy's until group 11.
constexpr std::array<Group, LevelLook::kUnitGroups> kGroups = {{
    {{o, _, _, _, _}, {o, _, _, _, _}},  // 1
    {{_, o, _, _, _}, {_, o, _, _, _}},  // 2
    {{_, _, o, _, _}, {_, _, o, _, _}},  // 3
    {{_, _, _, o, _}, {_, _, _, o, _}},  // 4
    {{o, o, _, _, _}, {o, o, _, _, _}},  // 5
    {{_, _, o, _, o}, {_, _, o, _, o}},  // 6
    {{_, _, o, o, _}, {_, _, o, o, _}},  // 7
    {{o, o, o, _, _}, {o, o, o, _, _}},  // 8
    {{_, _, o, o, o}, {_, _, o, o, o}},  // 9
    {{o, _, o, _, o}, {o, _, o, _, o}},  // 10
    {{o, _, o, _, o}, {o, o, o, o, o}},  // 11
    {{o, _, o, _, o}, {o, _, o, o, o}},  // 12
}};

// Levels 1 to 26; every later level shows the last group.
constexpr std::array<int, 26> kGroupByLevel = {1, 2, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7,
                                               7, 8, 8, 9, 9, 10, 10, 11, 11, 11, 11, 11, 11};

// Levels 1 to 10 have variants of their own; from 11 to 60 the last digit decides.
constexpr std::array<int, 10> kFirstVariants = {1, 2, 3, 4, 5, 1, 3, 5, 4, 2};
// Indexed by the digit itself, so the first entry serves levels ending in 0: level 20 gives
// variant 2, level 37 gives 4.
constexpr std::array<int, 10> kVariantByLastDigit = {2, 1, 2, 3, 4, 5, 3, 4, 2, 5};
constexpr int kLastVariantLevel = 60;

// Levels 1 to 25.
constexpr std::array<int, 25> kFlagByLevel = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 6, 3, 8, 9,
                                              9, 5, 6, 7, 7, 9, 9, 9, 8, 9};

// The position is the level: MALMO is level 1, WASHINGTON DC level 75. The size is fixed, so
// dropping a name would still compile, shift the later cities and leave an empty one at the end.
constexpr std::array<std::string_view, 75> kCities = {
    "MALMO",        "GOTEBORG",      "STOCKHOLM",   "BRUGES",      "LIEGE",         "BRUSSELS",
    "HAGUE",        "ROTTERDAM",     "AMSTERDAM",   "VENICE",      "MILAN",         "FLORENCE",
    "NAPLES",       "PALERMO",       "ROME",        "HAMBURG",     "BREMEN",        "DORTMUND",
    "FRANKFURT",    "MUNICH",        "HANNOVER",    "STUTTGART",   "DRESDEN",       "BERLIN",
    "MARSEILLE",    "MONTPELLIER",   "TOULOUSE",    "NANTES",      "LYON",          "PARIS",
    "BELFAST",      "EDINBURGH",     "GLASGOW",     "SWANSEA",     "CARDIFF",       "LIVERPOOL",
    "LEEDS",        "MANCHESTER",    "SHEFFIELD",   "BIRMINGHAM",  "LONDON",        "CORDOBA",
    "GRANADA",      "SEVILLE",       "MALAGA",      "MURCIA",      "VALENCIA",      "ZARAGOZA",
    "BILBAO",       "BARCELONA",     "MADRID",      "VLADIVOSTOK", "KRASNOYARSK",   "NOVOSIBIRSK",
    "YEKATERINBURG", "KRASNODAR",    "VOLGOGRAD",   "ROSTOV",      "UFA",           "KAZAN",
    "ST PETERSBURG", "MOSCOW",       "PORTLAND",    "SAN FRANCISCO", "LOS ANGELES", "LAS VEGAS",
    "DALLAS",       "HOUSTON",       "MIAMI",       "ATLANTA",     "CHICAGO",       "DETROIT",
    "PHILADELPHIA", "NEW YORK",      "WASHINGTON DC",
};
}  // namespace

int LevelLook::unitGroup(int level) {
    // Numbers too low and too high share one answer: 0 and 27 both give group 12, while 26 still
    // gives 11 from the table.
    if (level < keys::kFirstLevel || level > int(kGroupByLevel.size())) return kUnitGroups;
    return kGroupByLevel[std::size_t(level - 1)];
}

LevelLook::UnitGroup LevelLook::unitGroupObjects(int group) {
    if (group < 1 || group > kUnitGroups) return {};
    return kGroups[std::size_t(group - 1)];
}

std::optional<int> LevelLook::sceneryVariant(int level) {
    if (level < keys::kFirstLevel || level > kLastVariantLevel) return std::nullopt;
    // The first ten must be caught before the digit rule, which would differ: level 6 is variant 1
    // here, but its digit would give 3.
    if (level <= int(kFirstVariants.size())) return kFirstVariants[std::size_t(level - 1)];
    return kVariantByLastDigit[std::size_t(level % 10)];
}

std::optional<int> LevelLook::flag(int level) {
    if (level < keys::kFirstLevel || level > int(kFlagByLevel.size())) return std::nullopt;
    // Flag 0 is a real answer, for level 1, so callers have to test the optional and not the
    // number in it.
    return kFlagByLevel[std::size_t(level - 1)];
}

std::optional<std::string_view> LevelLook::city(int level) {
    if (!keys::isCampaignLevel(level)) return std::nullopt;
    return kCities[std::size_t(level - keys::kFirstLevel)];
}

std::optional<std::string> LevelLook::title(int level) {
    if (!keys::isCampaignLevel(level)) return std::nullopt;
    return "LEVEL " + std::to_string(level);
}

}  // namespace keepfall
