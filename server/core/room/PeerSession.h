#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "server/core/room/FloodGuard.h"
#include "server/core/room/LobbyKey.h"
#include "server/core/room/Room.h"

namespace kf::server {

// What the room core knows about one connection.
struct PeerSession {
    explicit PeerSession(FloodGuard guard) : flood(guard) {}

    FloodGuard flood;
    bool greeted = false;
    LobbyKey lobby;
    std::string region;
    std::string address;  // where the connection comes from, as the host names it; guesses are rationed by it
    std::string nickname;
    Room* room = nullptr;  // owned by the room directory; set while seated
    std::int32_t actor = 0;
    // The digest of the secret this player's seat is kept for, once it asked for that.
    std::optional<std::uint64_t> keepDigest;
};

}  // namespace kf::server
