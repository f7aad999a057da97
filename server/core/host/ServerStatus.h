#pragma once
#include <cstddef>

#include "server/core/host/ConnectionGate.h"
#include "server/core/room/CoreStats.h"

namespace kf::server {

// A server's figures at one moment; a sharded server's are the sums of its shards'.
struct ServerStatus {
    std::size_t rooms = 0;
    std::size_t players = 0;
    std::size_t peers = 0;
    CoreStats core;
    GateStats gate;

    ServerStatus& operator+=(const ServerStatus& other);
};

}  // namespace kf::server
