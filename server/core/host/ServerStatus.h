#pragma once
#include <cstddef>

#include "server/core/host/ConnectionGate.h"
#include "server/core/host/RelayTimes.h"
#include "server/core/room/CoreStats.h"

namespace kf::server {

// A server's figures at one moment; a sharded server's are the sums of its shards'.
struct ServerStatus {
    std::size_t rooms = 0;
    std::size_t players = 0;
    std::size_t peers = 0;
    CoreStats core;
    GateStats gate;
    std::uint64_t datagramsIn = 0;
    std::uint64_t datagramsOut = 0;
    RelayTimes relay;        // since the start
    RelayTimes recentRelay;  // over the last 10 to 20 seconds
    bool draining = false;

    ServerStatus& operator+=(const ServerStatus& other);
};

}  // namespace kf::server
