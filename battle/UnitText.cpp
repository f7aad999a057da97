#include "battle/UnitText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace keepfall {

std::string decimalText(float value) {
    char buffer[32];
#ifdef __EMSCRIPTEN__
    // The browser toolchain's library has no shortest float to_chars: the fewest
    // significant digits that read back as the same float.
    int length = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return std::string(buffer, std::size_t(length));
#else
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#endif
}

std::optional<int> unitIndexFromName(const std::string& name) {
    int value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // For "3b" parsing stops at the b, so the whole name is refused.
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return value;
}

}  // namespace keepfall
