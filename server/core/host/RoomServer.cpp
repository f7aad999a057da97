#include "server/core/host/RoomServer.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include <sys/socket.h>

#include <enet/enet.h>

#include "server/core/ServerLog.h"
#include "link/BatchedSends.h"
#include "link/EnetPacket.h"

namespace kf::server {

namespace {

// The peer's address as the core rations it (guesses per address): its host, not its port.
std::string hostText(const ENetAddress& address) {
    char text[64] = {};
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0) return {};
    return text;
}

// Each pass reads up to 256 datagrams; four cover a busy millisecond of a thousand rooms.
constexpr int kReceivePassesPerPoll = 4;
constexpr auto kShutdownGrace = std::chrono::milliseconds(300);
// How long an idle dedicated server waits for traffic before its loop looks up.
constexpr std::uint32_t kIdleWaitMs = 5;
constexpr std::uint32_t kShardIdleWaitMs = 1;
// Room for the bursts of a thousand rooms between two turns (ENet's own 256 KB
// overflows); the system caps it at its own maximum.
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;
// A service call that returned sooner found its traffic already waiting.
constexpr auto kWaitedAtOnce = std::chrono::microseconds(100);
// The recent relay times cover the last one or two of these.
constexpr auto kRelayWindow = std::chrono::seconds(10);

// ENet drops a share of unreliable packets after a round trip above the last
// ones, and wins the share back only on later, faster acknowledgements. A duel
// sends few reliable messages, so a few milliseconds of jitter cost it one unit
// stream packet in ten or twenty, each a stretch of the opponent's units not
// moving; and its streams are too few and small for dropping them to relieve
// anything. The setting also travels to the player's end, for its own streams.
void keepStreamsUnthrottled(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

PeerId peerIdOf(const ENetPeer* peer) {
    return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

}  // namespace

namespace {

// A shard numbers its peers and rooms apart from the other shards'.
ServerConfig asShard(ServerConfig config, std::size_t shard, std::size_t shards) {
    config.core.firstRoomId = shard + 1;
    config.core.roomIdStride = shards;
    return config;
}

}  // namespace

RoomServer::RoomServer(ServerConfig config, ShardExchange* exchange, std::size_t shard)
    : config_(asShard(std::move(config), shard, exchange ? exchange->shards() : 1)),
      gate_(config_.handshakeTimeoutMs, config_.cookieKey),
      link_(exchange ? std::optional<ShardLink>(std::in_place, *exchange, shard) : std::nullopt),
      core_(config_.core, *this, link_ ? &*link_ : nullptr),
      nextPeer_(static_cast<PeerId>(shard + 1)),
      peerStride_(static_cast<PeerId>(exchange ? exchange->shards() : 1)) {}

RoomServer::~RoomServer() { shutdown(); }

bool RoomServer::start() {
    if (host_) return true;
    if (!enet_.ready()) return false;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, config_.bindAddress.c_str()) != 0) {
        serverLog().error("cannot bind '{}': not an IPv4 address", config_.bindAddress);
        return false;
    }
    address.port = config_.port;
    const std::size_t peers = std::clamp<std::size_t>(config_.maxPeers, 1, kMaxEnetPeers);
    host_ = link_ ? createSharedHost(address, peers) : enet_host_create(&address, peers, proto::kChannelCount, 0, 0);
    if (!host_) {
        serverLog().error("cannot bind {}:{} (in use or not a local address)", config_.bindAddress, config_.port);
        return false;
    }
    host_->maximumPacketSize = proto::kMaxPacketBytes;
    host_->maximumWaitingData = 8 * proto::kMaxPacketBytes;
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    batch_.emplace(host_->socket);
    gate_.attach(host_);
    if (side_ && !side_->start()) {
        gate_.detach();
        enet_host_destroy(host_);
        host_ = nullptr;
        return false;
    }
    // A sharded server says so once, when every shard listens.
    if (!link_) {
        serverLog().info("listening on {}:{} (at most {} peers, {} rooms)", config_.bindAddress, port(), peers,
                         config_.core.maxRooms);
    }
    return true;
}

ENetHost* RoomServer::createSharedHost(const ENetAddress& address, std::size_t peers) const {
    // ENet binds before anyone could set the option, so the host starts unbound.
    ENetHost* host = enet_host_create(nullptr, peers, proto::kChannelCount, 0, 0);
    if (!host) return nullptr;
    const int on = 1;
    if (setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
        enet_socket_bind(host->socket, &address) != 0 || enet_socket_get_address(host->socket, &host->address) != 0) {
        enet_host_destroy(host);
        return nullptr;
    }
    return host;
}

std::uint16_t RoomServer::port() const { return host_ ? host_->address.port : 0; }

// A receive pass walks every peer; with many peers that costs more than the few
// datagrams that arrive while one event is handled. So a poll reads in a bounded
// number of passes, handles what they read, and sends everything in one flush.
// What the turn sends (acknowledgements, relays, pings) leaves in batches, the
// last at its end, so the wait comes first: nothing is held back while it waits.
std::size_t RoomServer::poll(std::uint32_t waitMs) {
    if (!host_) return 0;
    const auto turnStart = std::chrono::steady_clock::now();
    awaitTraffic(waitMs);
    const link::BatchedSends batched(*batch_);
    ENetEvent event;
    std::size_t handled = 0;
    int result = enet_host_service(host_, &event, 0);
    // What was there at once may have come at any moment since the last flush.
    const auto firstSeen = std::chrono::steady_clock::now();
    const auto since = firstSeen - turnStart < kWaitedAtOnce ? lastFlush_ : firstSeen;
    for (int pass = 1; result > 0; ++pass) {
        while (result > 0) {
            handle(event);
            ++handled;
            result = enet_host_check_events(host_, &event);
        }
        if (result == 0 && pass < kReceivePassesPerPoll) result = enet_host_service(host_, &event, 0);
    }
    if (result < 0) serverLog().error("ENet service failed");
    if (side_) side_->serve();
    if (link_) link_->deliver(core_, *this, nowMs());
    gate_.limitHandshakes(*host_);
    core_.expireUngreeted(nowMs());
    if (link_) link_->publish(core_, nowMs());
    enet_host_flush(host_);
    measureTurn(since);
    return handled;
}

void RoomServer::awaitTraffic(std::uint32_t waitMs) {
    if (waitMs == 0) return;
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
    enet_socket_wait(host_->socket, &condition, waitMs);
}

void RoomServer::measureTurn(std::chrono::steady_clock::time_point since) {
    using namespace std::chrono;
    lastFlush_ = steady_clock::now();
    datagramsIn_ += std::exchange(host_->totalReceivedPackets, 0);
    datagramsOut_ += std::exchange(host_->totalSentPackets, 0);
    if (lastFlush_ - windowStart_ >= kRelayWindow) {
        relayWindows_[1] = std::exchange(relayWindows_[0], {});
        windowStart_ = lastFlush_;
    }
    if (receivedThisTurn_ == 0) return;
    const auto micros = static_cast<std::uint64_t>(duration_cast<microseconds>(lastFlush_ - since).count());
    relay_.add(micros, receivedThisTurn_);
    relayWindows_[0].add(micros, receivedThisTurn_);
    receivedThisTurn_ = 0;
}

void RoomServer::serveTurn() {
    // Letters from the other shards do not wake a shard: one that carries moved
    // players looks for them every millisecond; a player's first move waits longer.
    const bool letters = link_ && link_->carriesPlayers();
    if (poll(letters ? kShardIdleWaitMs : kIdleWaitMs) > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(config_.batchMicros));
    }
}

void RoomServer::handle(const ENetEvent& event) {
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        const PeerId id = arrive(hostText(event.peer->address));
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        enet_peer_timeout(event.peer, ENET_PEER_TIMEOUT_LIMIT, config_.peerTimeoutMs, 2 * config_.peerTimeoutMs);
        keepStreamsUnthrottled(event.peer);
        peers_.emplace(id, event.peer);
        break;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
        ++receivedThisTurn_;
        if (const PeerId id = peerIdOf(event.peer); id != 0) {
            receive(id, static_cast<proto::Channel>(event.channelID),
                    std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
        }
        enet_packet_destroy(event.packet);
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
        const PeerId id = peerIdOf(event.peer);
        event.peer->data = nullptr;
        if (id == 0 || peers_.erase(id) == 0) break;
        leave(id);
        break;
    }
    case ENET_EVENT_TYPE_NONE: break;
    }
}

PeerId RoomServer::arrive(std::string_view address) {
    const PeerId id = nextPeer_;
    nextPeer_ += peerStride_;
    core_.connect(id, nowMs(), address);
    return id;
}

void RoomServer::receive(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) {
    if (!link_ || !link_->forwardReceive(peer, channel, bytes)) core_.receive(peer, channel, bytes, nowMs());
}

void RoomServer::leave(PeerId peer) {
    if (link_) link_->forwardGone(peer);
    core_.disconnect(peer);
}

void RoomServer::send(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) {
    if (const auto it = peers_.find(peer); it != peers_.end()) return link::sendEnetPacket(it->second, channel, bytes);
    if (side_ && side_->send(peer, channel, bytes)) return;
    if (link_) link_->forwardSend(peer, channel, bytes);
}

void RoomServer::disconnect(PeerId peer, proto::DisconnectCode code) {
    const auto it = peers_.find(peer);
    if (it == peers_.end()) {
        if (side_ && side_->disconnect(peer, code)) return;
        if (link_) link_->forwardCut(peer, code);
        return;
    }
    ENetPeer* enetPeer = it->second;
    peers_.erase(it);
    enetPeer->data = nullptr;
    enet_peer_disconnect_now(enetPeer, static_cast<enet_uint32>(code));
}

void RoomServer::shutdown() {
    if (!host_) return;
    if (side_) side_->shutdown();
    const auto known = std::exchange(peers_, {});  // nothing more goes out to them
    for (const auto& [id, peer] : known) core_.disconnect(id);
    // Every peer ENet holds hears why, including those still completing their connection.
    std::size_t pending = 0;
    for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
        if (peer->state == ENET_PEER_STATE_DISCONNECTED || peer->state == ENET_PEER_STATE_ZOMBIE) continue;
        peer->data = nullptr;
        enet_peer_disconnect(peer, static_cast<enet_uint32>(proto::DisconnectCode::ServerShutdown));
        ++pending;
    }
    // Give the goodbyes a moment to be acknowledged, so clients learn why.
    const auto deadline = std::chrono::steady_clock::now() + kShutdownGrace;
    ENetEvent event;
    while (pending > 0 && std::chrono::steady_clock::now() < deadline) {
        if (enet_host_service(host_, &event, 10) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) --pending;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    gate_.detach();
    enet_host_destroy(host_);
    host_ = nullptr;
    batch_.reset();
    serverLog().info("closed");
}

ServerStatus RoomServer::status() const {
    RelayTimes recent = relayWindows_[0];
    recent += relayWindows_[1];
    ServerStatus status{core_.roomCount(), core_.playerCount(), peers_.size(), core_.stats(), gate_.stats(),
                        datagramsIn_, datagramsOut_, relay_, recent, core_.draining()};
    if (side_) {
        ServerStatus side;
        side.peers = side_->connectedPeers();
        side.gate = side_->gateStats();
        status += side;
    }
    return status;
}

std::uint64_t RoomServer::nowMs() const {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace kf::server
