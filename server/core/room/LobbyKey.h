#pragma once
#include <string>
#include <tuple>

namespace kf::server {

// Players only ever meet players of the same application and game version.
struct LobbyKey {
    std::string appId;
    std::string gameVersion;

    bool operator==(const LobbyKey&) const = default;
    // Spelt out: the browser toolchain's strings have no three-way comparison.
    bool operator<(const LobbyKey& other) const {
        return std::tie(appId, gameVersion) < std::tie(other.appId, other.gameVersion);
    }
};

}  // namespace kf::server
