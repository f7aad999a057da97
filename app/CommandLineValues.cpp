/*
 * Turns option text into counts, seconds, pairs, triples and host addresses. The digits are parsed
 * in two places, countValue for whole numbers and the file-local decimalValue for decimals; the
 * other readers cut the text at its separators, hand each piece to one of these and add their own
 * range checks. A failure anywhere makes the whole result empty.
 */
#include "app/CommandLineValues.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace keepfall {

namespace {

// A whole decimal number, or nothing. The browser toolchain's library has no
// from_chars for floating point; its strtod reads the C locale only, as from_chars does.
std::optional<double> decimalValue(std::string_view text) {
#ifdef __EMSCRIPTEN__
    // strtod skips leading spaces and takes a plus sign, which from_chars refuses, so the first
    // character is checked by hand.
    if (text.empty() || !(text.front() == '-' || text.front() == '.' || (text.front() >= '0' && text.front() <= '9')))
        return std::nullopt;
    // A string_view need not end in a null character, and strtod reads until it meets one.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
#else
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
#endif
}

}  // namespace

std::optional<std::uint64_t> countValue(std::string_view text, std::uint64_t max) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

std::optional<double> secondsValue(std::string_view text, double max) {
    const std::optional<double> value = decimalValue(text);
    // NaN makes both range comparisons false, so only isfinite keeps it out.
    if (!value || !std::isfinite(*value) || *value <= 0.0 || *value > max) return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> pairValue(std::string_view text, char separator, int min, int max) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    const auto first = countValue(text.substr(0, at), std::uint64_t(max));
    const auto second = countValue(text.substr(at + 1), std::uint64_t(max));
    // Neither bound may be negative: cast to unsigned, -1 would become a huge number.
    if (!first || !second || *first < std::uint64_t(min) || *second < std::uint64_t(min)) return std::nullopt;
    return std::pair{int(*first), int(*second)};
}

std::optional<std::array<double, 3>> tripleValue(std::string_view text, const std::array<double, 3>& max) {
    std::array<double, 3> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t comma = text.find(',');
        const bool last = i + 1 == values.size();
        if (last != (comma == std::string_view::npos)) return std::nullopt;  // exactly two commas
        const std::string_view part = text.substr(0, comma);
        const std::optional<double> value = decimalValue(part);
        if (!value) return std::nullopt;
        values[i] = *value;
        if (!std::isfinite(values[i]) || values[i] < 0.0 || values[i] > max[i]) return std::nullopt;
        // On the last part comma is npos and comma + 1 would wrap to 0, so the whole rest is
        // dropped instead.
        text.remove_prefix(last ? text.size() : comma + 1);
    }
    return values;
}

std::optional<std::pair<std::string, std::uint16_t>> hostPortValue(std::string_view text) {
    // The last colon splits, so a host may hold colons itself: "::1:7000" gives "::1" and 7000.
    const std::size_t at = text.rfind(':');
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    const auto port = countValue(text.substr(at + 1), 65535);
    if (!port || *port == 0) return std::nullopt;
    return std::pair{std::string(text.substr(0, at)), std::uint16_t(*port)};
}

}  // namespace keepfall
