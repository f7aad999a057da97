/*
 * Runs one room server per shard on a thread of its own and collects what they report. Starting
 * goes shard by shard: each thread hands its bound port back through a promise before the next one
 * is created. While running, control flows in through two atomic flags read once a turn, and
 * figures flow out through vectors guarded by statusMutex_, so callers never touch a room server
 * directly. Stopping raises the flag and joins the threads.
 */
#include "server/core/host/ShardedServer.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include <enet/enet.h>

#include "server/core/ServerLog.h"

namespace kf::server {

namespace {
constexpr auto kDetailInterval = std::chrono::milliseconds(250);
}  // namespace

ShardedServer::ShardedServer(ServerConfig config, std::size_t shards, SideHostMaker makeSide)
    : config_(std::move(config)), makeSide_(std::move(makeSide)), exchange_(shards), statuses_(shards), details_(shards) {}

// The threads use the exchange, the configuration and the mutex of this object, so they must be
// joined before its members are destroyed.
ShardedServer::~ShardedServer() { stop(); }

// A call while the threads exist changes nothing and returns true.
bool ShardedServer::start() {
    if (!threads_.empty()) return true;
    const std::size_t shards = exchange_.shards();
    // Shared sockets would also share the port with a second server: make sure none holds it.
    if (shards > 1 && !portFree()) {
        serverLog().error("cannot bind {}:{} (in use or not a local address)", config_.bindAddress, config_.port);
        return false;
    }
    ServerConfig config = config_;
    for (std::size_t shard = 0; shard < shards; ++shard) {
        std::promise<std::uint16_t> bound;
        std::future<std::uint16_t> port = bound.get_future();
        threads_.emplace_back(&ShardedServer::run, this, shard, config, std::move(bound));
        // The first shard picks the port when asked for any; the others join it there.
        config.port = port.get();
        if (config.port == 0) {
            // Shards that did bind are already serving, so they are shut down and joined before
            // the failure is reported.
            stop();
            return false;
        }
    }
    port_ = config.port;
    if (shards > 1) {
        serverLog().info("listening on {}:{} ({} shards, each at most {} peers, {} rooms)", config_.bindAddress, port_,
                         shards, std::clamp<std::size_t>(config_.maxPeers, 1, kMaxEnetPeers), config_.core.maxRooms);
    }
    return true;
}

// Tries a plain bind and closes the socket again before any shard binds. Port 0 needs no probe,
// since the system then picks a port; an address that does not parse counts as not free.
bool ShardedServer::portFree() const {
    if (config_.port == 0) return true;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, config_.bindAddress.c_str()) != 0) return false;
    address.port = config_.port;
    const ENetSocket probe = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (probe == ENET_SOCKET_NULL) return false;
    const bool bound = enet_socket_bind(probe, &address) == 0;
    enet_socket_destroy(probe);
    return bound;
}

void ShardedServer::run(std::size_t shard, ServerConfig config, std::promise<std::uint16_t> bound) {
    // One shard alone needs no exchange and shares its port with nobody.
    RoomServer server(std::move(config), exchange_.shards() > 1 ? &exchange_ : nullptr, shard);
    // The configuration was moved into the server above, so the side host is made from config_,
    // which holds the same values for the first shard.
    if (shard == 0 && makeSide_) server.attach(makeSide_(server, config_));
    const bool started = server.start();
    bound.set_value(started ? server.port() : 0);
    if (!started) return;
    auto nextDetail = std::chrono::steady_clock::now();
    while (!stopping_.load(std::memory_order_relaxed)) {
        // The flag stays set, so drain is called again on every later turn and must bear
        // repetition.
        if (draining_.load(std::memory_order_relaxed)) server.drain();
        server.serveTurn();
        const ServerStatus status = server.status();
        std::optional<ShardDetail> detail;
        // Lists cost more than figures: a few times a second is soon enough for them.
        if (const auto now = std::chrono::steady_clock::now(); now >= nextDetail) {
            const RoomCore& core = server.core();
            detail = ShardDetail{core.dropsByKind(), core.openLobbies(), core.waitingPrivateCodes()};
            nextDetail = now + kDetailInterval;
        }
        // Figures and lists are gathered before the lock is taken, so readers hold up a shard only
        // for the short copy into its slot.
        const std::lock_guard lock(statusMutex_);
        statuses_[shard] = status;
        if (detail) details_[shard] = std::move(*detail);
    }
    server.shutdown();
}

// Each thread finishes its current turn and shuts its server down before the join returns. Must
// not be called from a shard's thread, which would wait for itself. A second call finds no threads
// and does nothing.
void ShardedServer::stop() {
    stopping_ = true;
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

// The figures are added under one lock, but each shard reported at the end of its own turn, so the
// sum is not one exact moment.
ServerStatus ShardedServer::status() const {
    const std::lock_guard lock(statusMutex_);
    ServerStatus sum;
    for (const ServerStatus& shard : statuses_) sum += shard;
    return sum;
}

std::vector<ServerStatus> ShardedServer::shardStatuses() const {
    const std::lock_guard lock(statusMutex_);
    return statuses_;
}

std::vector<ShardDetail> ShardedServer::shardDetails() const {
    const std::lock_guard lock(statusMutex_);
    return details_;
}

// Throws std::out_of_range for a shard number that does not exist.
ServerStatus ShardedServer::shardStatus(std::size_t shard) const {
    const std::lock_guard lock(statusMutex_);
    return statuses_.at(shard);
}

}  // namespace kf::server
