/*
 * Converts unit figures to text and object names to unit numbers, independent of locale.
 */
#include "battle/UnitText.h"

#include <charconv>

namespace keepfall {

std::string decimalText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<int> unitIndexFromName(const std::string& name) {
    int value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // For "3b" parsing stops at the b, so the whole name is refused.
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return value;
}

}  // namespace keepfall
