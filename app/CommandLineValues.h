#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace keepfall {

// Strict readings of command-line values: the whole text must be the value, in range,
// or there is none. Nothing is cast before it is known to fit.

// A whole number from 0 to max, in decimal digits only (no sign, no exponent).
std::optional<std::uint64_t> countValue(std::string_view text, std::uint64_t max);
// A finite number of seconds above 0 and at most max.
std::optional<double> secondsValue(std::string_view text, double max);
// "AxB" with both counts from `min` to `max`, e.g. a window size or a level range.
std::optional<std::pair<int, int>> pairValue(std::string_view text, char separator, int min, int max);
// "A,B,C": three finite numbers, each from 0 to its own maximum.
std::optional<std::array<double, 3>> tripleValue(std::string_view text, const std::array<double, 3>& max);
// "HOST:PORT": a host that is not empty and a port from 1 to 65535.
std::optional<std::pair<std::string, std::uint16_t>> hostPortValue(std::string_view text);

}  // namespace keepfall
