#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "link/EnetLibrary.h"
#include "server/core/host/RoomServer.h"
#include "server/core/host/ServerConfig.h"
#include "server/core/host/ServerStatus.h"
#include "server/core/host/ShardDetail.h"
#include "server/core/host/ShardExchange.h"

namespace kf::server {

// keepfall-server over several cores: independent room servers (shards), each on its
// own thread, on one port that the kernel shares out by client address, with one
// cookie key. The limits of the configuration hold for each shard. Each shard's
// room server lives on its thread alone; the shards share only the exchange.
class ShardedServer {
public:
    // Makes the first shard's side host (WebSockets), on that shard's thread, for its room server.
    using SideHostMaker = std::function<std::unique_ptr<SideHost>(PeerSink& server, const ServerConfig& config)>;

    ShardedServer(ServerConfig config, std::size_t shards, SideHostMaker makeSide = {});
    ~ShardedServer();
    ShardedServer(const ShardedServer&) = delete;
    ShardedServer& operator=(const ShardedServer&) = delete;

    // Binds every shard and starts their threads; false (with the reason logged) if one cannot bind.
    bool start();
    std::uint16_t port() const { return port_; }
    std::size_t shardCount() const { return exchange_.shards(); }
    // Each shard tells its peers the server is closing and closes; returns once all have.
    void stop();

    // The sum of the shards' figures as each last reported them.
    ServerStatus status() const;
    // One shard's figures as it last reported them.
    ServerStatus shardStatus(std::size_t shard) const;
    // Every shard's figures and details, as each last reported them.
    std::vector<ServerStatus> shardStatuses() const;
    std::vector<ShardDetail> shardDetails() const;

    // No new matches on any shard from now on; the running ones play on. Safe from any thread.
    void drain() { draining_ = true; }

private:
    bool portFree() const;
    // The whole life of one shard, on its thread: what it allocates is its thread's from the start.
    void run(std::size_t shard, ServerConfig config, std::promise<std::uint16_t> bound);

    ServerConfig config_;
    SideHostMaker makeSide_;
    link::EnetLibrary enet_;
    ShardExchange exchange_;
    std::vector<std::thread> threads_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> draining_{false};
    std::uint16_t port_ = 0;
    mutable std::mutex statusMutex_;
    std::vector<ServerStatus> statuses_;
    std::vector<ShardDetail> details_;
};

}  // namespace kf::server
