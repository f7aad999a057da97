#include "server/fleet/FleetUrl.h"

#include <charconv>

namespace kf::server {

std::optional<FleetUrl> FleetUrl::parse(std::string_view url) {
    constexpr std::string_view scheme = "redis://";
    if (!url.starts_with(scheme)) return std::nullopt;
    url.remove_prefix(scheme.size());
    if (!url.empty() && url.back() == '/') url.remove_suffix(1);
    FleetUrl parsed;
    const auto colon = url.rfind(':');
    if (colon != std::string_view::npos) {
        const std::string_view port = url.substr(colon + 1);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // An empty port fails in from_chars, and 6379x stops before its end; both are refused.
        if (error != std::errc{} || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
        parsed.port = static_cast<std::uint16_t>(value);
        url = url.substr(0, colon);
    }
    if (url.empty() || url.find_first_of("/@?# ") != std::string_view::npos) return std::nullopt;
    parsed.host = url;
    return parsed;
}

}  // namespace kf::server
