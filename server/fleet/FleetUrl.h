#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kf::server {

// Where the fleet's directory listens: redis://HOST:PORT (the port 6379 when left out).
struct FleetUrl {
    std::string host;
    std::uint16_t port = 6379;

    static std::optional<FleetUrl> parse(std::string_view url);
};

}  // namespace kf::server
