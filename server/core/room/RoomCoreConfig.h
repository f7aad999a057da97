#pragma once
#include <cstddef>

#include "server/core/room/FloodGuard.h"
#include "server/core/room/PrivateRoomLimits.h"

namespace kf::server {

struct RoomCoreConfig {
    std::size_t maxRooms = 512;
    // Live networked objects one room may hold; a duel keeps a few hundred at most.
    std::size_t maxObjectsPerRoom = 2048;
    RateLimits limits;
    // A connection that has not said Hello by then is cut off: it only holds a slot.
    std::uint64_t greetingTimeoutMs = 5000;
    PrivateRoomLimits privateRooms;
};

}  // namespace kf::server
