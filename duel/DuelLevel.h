#pragma once
#include <optional>
#include <string_view>

namespace keepfall::duel {

// How well the built-in duel player plays. `Beginner` is a newcomer's first
// game (only the cheapest unit, whenever it can pay, no bomb, no orders): the
// measure the other levels are set against.
enum class DuelLevel { Beginner, Easy, Normal, Hard };

// "beginner", "easy", "normal", "hard"; nothing for any other text.
std::optional<DuelLevel> duelLevelFromName(std::string_view name);
const char* duelLevelName(DuelLevel level);
// As the player reads it: "Beginner", "Easy", "Normal", "Hard".
const char* duelLevelTitle(DuelLevel level);

}  // namespace keepfall::duel
