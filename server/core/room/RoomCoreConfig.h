#pragma once
#include <cstddef>
#include <cstdint>

#include "server/core/room/FloodGuard.h"
#include "server/core/room/KeptSeats.h"
#include "server/core/room/OtherServers.h"
#include "server/core/room/PrivateRoomLimits.h"

namespace kf::server {

struct RoomCoreConfig {
    std::size_t maxRooms = 512;
    // Live networked objects one room may hold; a duel keeps a few hundred at most.
    std::size_t maxObjectsPerRoom = 2048;
    RateLimits limits;
    // A connection that has not said Hello by then is cut off: it only holds a slot.
    std::uint64_t greetingTimeoutMs = 5000;
    // Rooms are numbered first, first + stride, ...: the shards of one server number apart.
    std::uint64_t firstRoomId = 1;
    std::uint64_t roomIdStride = 1;
    // How long the seat of a player whose connection dropped is kept for its return.
    std::uint64_t rejoinGraceMs = 30000;
    // What rejoin secrets are digested with; the shards of one server share it,
    // so that one shard can tell another's kept seat by the digest.
    KeptSeats::Key keptSeatKey = KeptSeats::randomKey();
    PrivateRoomLimits privateRooms;
    // The fleet this server belongs to, if any: searches that find nothing here look there.
    const OtherServers* otherServers = nullptr;
};

}  // namespace kf::server
