#include "duel/DuelLevel.h"

#include <array>
#include <utility>

namespace keepfall::duel {

namespace {
constexpr std::array<std::pair<DuelLevel, const char*>, 4> kNames{{
    {DuelLevel::Beginner, "beginner"},
    {DuelLevel::Easy, "easy"},
    {DuelLevel::Normal, "normal"},
    {DuelLevel::Hard, "hard"},
}};
}  // namespace

std::optional<DuelLevel> duelLevelFromName(std::string_view name) {
    for (const auto& [level, text] : kNames)
        if (name == text) return level;
    return std::nullopt;
}

const char* duelLevelName(DuelLevel level) {
    for (const auto& [each, text] : kNames)
        if (each == level) return text;
    return "normal";
}

}  // namespace keepfall::duel
