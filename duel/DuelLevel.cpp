/*
 * Keeps each duel level's name and title in one table, searched by level or by name.
 */
#include "duel/DuelLevel.h"

#include <array>

namespace keepfall::duel {

namespace {
struct Names {
    DuelLevel level;
    const char* name;
    const char* title;
};
constexpr std::array<Names, 4> kNames{{
    {DuelLevel::Beginner, "beginner", "Beginner"},
    {DuelLevel::Easy, "easy", "Easy"},
    {DuelLevel::Normal, "normal", "Normal"},
    {DuelLevel::Hard, "hard", "Hard"},
}};

const Names& namesOf(DuelLevel level) {
    for (const Names& each : kNames)
        if (each.level == level) return each;
    // A value outside the table reads as row 2, Normal, so reordering the rows would change this
    // fallback.
    return kNames[2];
}
}  // namespace

std::optional<DuelLevel> duelLevelFromName(std::string_view name) {
    // The match is exact: "hard" is found, "Hard" is not.
    for (const Names& each : kNames)
        if (name == each.name) return each.level;
    return std::nullopt;
}

const char* duelLevelName(DuelLevel level) { return namesOf(level).name; }
const char* duelLevelTitle(DuelLevel level) { return namesOf(level).title; }

}  // namespace keepfall::duel
