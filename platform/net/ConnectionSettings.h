#pragma once
#include <cstdint>
#include <string>

#include "protocol/ProtocolLimits.h"

namespace kf::net {

// Where the room server is and which game this is. Rooms are shared only by
// players of the same application id and game version.
struct ConnectionSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = proto::kDefaultServerPort;
    std::string appId;
    std::string region;
};

// The loopback address: a room server there may be started inside the game.
bool isLoopbackHost(const std::string& host);

}  // namespace kf::net
