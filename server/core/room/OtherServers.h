#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/core/room/LobbyKey.h"

namespace kf::server {

// Where a player is sent to meet its opponent on another server.
struct ServerAddress {
    std::string host;
    std::uint16_t port = 0;

    bool operator==(const ServerAddress&) const = default;
};

// The other servers of a fleet, as a room core sees them: a search that finds
// nothing on this server may find a waiting room (or a private room's code) there.
// Asked on the room thread: answers from what it last heard, never waits.
class OtherServers {
public:
    virtual ~OtherServers() = default;
    virtual std::optional<ServerAddress> withOpenRoom(const LobbyKey& lobby) const = 0;
    virtual std::optional<ServerAddress> withPrivateRoom(std::string_view code) const = 0;
};

}  // namespace kf::server
