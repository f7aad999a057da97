#pragma once
#include <cstddef>

#include "server/core/host/ShardedServer.h"
#include "server/fleet/FleetRecord.h"

namespace kf::server {

// What the server tells the fleet now: its shards' figures and offers summed
// (the address is the directory's to fill in).
FleetRecord serverRecord(const ShardedServer& server, std::size_t maxRoomsPerShard);

}  // namespace kf::server
