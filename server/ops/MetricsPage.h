#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/core/host/ServerStatus.h"
#include "server/core/host/ShardDetail.h"

namespace kf::server {

// The fleet's side of the page, when the server is in one.
struct FleetFigures {
    bool reachable = false;
    std::size_t otherServers = 0;
    std::uint64_t recordsRefused = 0;
    std::size_t waitingServers = 0;  // other servers with a room waiting for its second player
};

// The server's figures in the Prometheus text format, each labelled with its
// shard: rooms, players, datagrams, refused requests by reason, relay times.
std::string metricsPage(const std::vector<ServerStatus>& shards, const std::vector<ShardDetail>& details,
                        const std::optional<FleetFigures>& fleet);

}  // namespace kf::server
