#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "server/core/room/OtherServers.h"

namespace kf::server {

// What keepfall-server is told beyond its rooms: metrics, log form, draining and the fleet.
struct OperatorOptions {
    std::string metrics;            // HOST:PORT or PORT (loopback); empty: no metrics
    std::string logFormat = "text";  // or "json"
    double drainSeconds = 60.0;
    std::string fleet;          // redis://HOST:PORT; empty: a lone server
    std::string publicAddress;  // HOST[:PORT] players of other servers are sent to

    // The metrics endpoint's host and port, when asked for.
    std::optional<std::pair<std::string, std::uint16_t>> metricsEndpoint() const;
    // Where players reach this server: the public address, filled in from the bound ones.
    ServerAddress reachedAt(const std::string& bindAddress, std::uint16_t boundPort) const;
};

void addOperatorOptions(CLI::App& app, OperatorOptions& options);

}  // namespace kf::server
