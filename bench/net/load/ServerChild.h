#pragma once
#include <cstdint>
#include <sys/types.h>

#include "server/core/host/ServerConfig.h"

namespace kf::bench {

// The room server in a process of its own, so its CPU time is its own.
class ServerChild {
public:
    explicit ServerChild(const server::ServerConfig& config);
    ~ServerChild();
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;

    std::uint16_t port() const { return port_; }
    // User plus system CPU seconds the server has used so far.
    double cpuSeconds() const;

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace kf::bench
