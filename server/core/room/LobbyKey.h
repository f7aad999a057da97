#pragma once
#include <compare>
#include <string>

namespace kf::server {

// Players only ever meet players of the same application and game version.
struct LobbyKey {
    std::string appId;
    std::string gameVersion;

    auto operator<=>(const LobbyKey&) const = default;
};

}  // namespace kf::server
