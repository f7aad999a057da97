#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "server/core/host/ConnectionGate.h"
#include "link/DatagramBatch.h"
#include "link/EnetLibrary.h"
#include "server/core/host/ServerConfig.h"
#include "server/core/host/RelayTimes.h"
#include "server/core/host/ServerStatus.h"
#include "server/core/host/ShardLink.h"
#include "server/core/host/SideHost.h"
#include "server/core/room/Outbox.h"
#include "server/core/room/RoomCore.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace kf::server {

// The room service over ENet (UDP). Runs in keepfall-server and, embedded, inside
// a game that found no server on loopback. Single-threaded: whoever owns it calls
// poll() in its loop. Connections come in through a ConnectionGate; one that has
// not greeted within the room core's greeting timeout is cut off. As one shard of
// a server (given the exchange and its place in it) it shares its port with the
// other shards and meets their players through the exchange. A side host (WebSockets)
// may serve connections of another kind beside ENet's, into the same core.
class RoomServer final : public Outbox, public PeerSink {
public:
    explicit RoomServer(ServerConfig config, ShardExchange* exchange = nullptr, std::size_t shard = 0);
    ~RoomServer() override;
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Connections of another kind, served in this server's turns from start() on.
    void attach(std::unique_ptr<SideHost> side) { side_ = std::move(side); }
    // Binds the socket (and the side host's); false (with the reason logged) if it cannot.
    bool start();
    bool running() const { return host_ != nullptr; }
    // The bound port, which differs from the configured one when that was 0.
    std::uint16_t port() const;

    // Handles what has arrived, waiting up to waitMs for the first event.
    // Returns how many events it handled.
    std::size_t poll(std::uint32_t waitMs);
    // One turn of a dedicated server's loop: a poll, then the batch rest if it was busy.
    void serveTurn();
    // Tells every peer the server is closing, gives them a moment, then closes.
    void shutdown();

    const RoomCore& core() const { return core_; }
    const GateStats& gateStats() const { return gate_.stats(); }
    std::size_t connectedPeers() const { return peers_.size(); }
    // What the server's turns have handed the kernel, and in how many calls.
    link::DatagramBatchStats sendStats() const { return batch_ ? batch_->stats() : link::DatagramBatchStats{}; }
    ServerStatus status() const;
    // No new matches from now on; the running ones play on (RoomCore::drain).
    void drain() { core_.drain(); }

    void send(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) override;
    void disconnect(PeerId peer, proto::DisconnectCode code) override;

    PeerId arrive(std::string_view address) override;
    void receive(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) override;
    void leave(PeerId peer) override;

private:
    void handle(const _ENetEvent& event);
    // Waits up to waitMs for a datagram to arrive.
    void awaitTraffic(std::uint32_t waitMs);
    // A host on the port that the other shards share.
    _ENetHost* createSharedHost(const struct _ENetAddress& address, std::size_t peers) const;
    std::uint64_t nowMs() const;
    // Counts the turn's datagrams and how long its received ones waited for the flush.
    void measureTurn(std::chrono::steady_clock::time_point since);

    ServerConfig config_;
    link::EnetLibrary enet_;
    _ENetHost* host_ = nullptr;
    std::optional<link::DatagramBatch> batch_;  // a turn's datagrams, sent together
    ConnectionGate gate_;
    std::optional<ShardLink> link_;  // before the core, which searches through it
    RoomCore core_;
    std::unordered_map<PeerId, _ENetPeer*> peers_;
    std::unique_ptr<SideHost> side_;
    // Peer ids are unique across the shards: each takes every shards-th one.
    PeerId nextPeer_ = 1;
    PeerId peerStride_ = 1;
    // What the operator sees: datagrams and relay times.
    std::size_t receivedThisTurn_ = 0;
    std::uint64_t datagramsIn_ = 0;
    std::uint64_t datagramsOut_ = 0;
    std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point windowStart_ = lastFlush_;
    RelayTimes relay_;
    std::array<RelayTimes, 2> relayWindows_;  // the current window and the one before
};

}  // namespace kf::server
