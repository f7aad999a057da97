#include "app/CommandLineValues.h"

#include <charconv>
#include <cmath>

namespace keepfall {

std::optional<std::uint64_t> countValue(std::string_view text, std::uint64_t max) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

std::optional<double> secondsValue(std::string_view text, double max) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(value) || value <= 0.0 || value > max) return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> pairValue(std::string_view text, char separator, int min, int max) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    const auto first = countValue(text.substr(0, at), std::uint64_t(max));
    const auto second = countValue(text.substr(at + 1), std::uint64_t(max));
    if (!first || !second || *first < std::uint64_t(min) || *second < std::uint64_t(min)) return std::nullopt;
    return std::pair{int(*first), int(*second)};
}

std::optional<std::pair<std::string, std::uint16_t>> hostPortValue(std::string_view text) {
    const std::size_t at = text.rfind(':');
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    const auto port = countValue(text.substr(at + 1), 65535);
    if (!port || *port == 0) return std::nullopt;
    return std::pair{std::string(text.substr(0, at)), std::uint16_t(*port)};
}

}  // namespace keepfall
