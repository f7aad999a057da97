#pragma once
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

#include "server/core/host/ServerConfig.h"

namespace kf::bench {

// The room server in a process of its own, so its CPU time is its own.
class ServerChild {
public:
    // With shards above one, the server runs that many shards on their own threads.
    ServerChild(const server::ServerConfig& config, std::size_t shards);
    ~ServerChild();
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;

    std::uint16_t port() const { return port_; }
    struct CpuTime {
        double user = 0.0;
        double system = 0.0;  // the kernel's share: mostly the UDP path

        double total() const { return user + system; }
    };
    // The CPU time the server has used so far.
    CpuTime cpuTime() const;

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace kf::bench
