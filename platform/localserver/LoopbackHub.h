#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/net/Transport.h"
#include "server/core/room/Outbox.h"
#include "server/core/room/RoomCore.h"

namespace kf::net {

// An in-process room server: the room core itself, with clients attached
// through loopback transports. A message a client sends is handled at once and
// whatever the core sends back waits in the receiver's inbox until that client
// polls, so several clients in one process run deterministically, frame by frame.
// The hub must outlive its transports.
class LoopbackHub final : private server::Outbox {
public:
    explicit LoopbackHub(server::RoomCoreConfig config = {});
    ~LoopbackHub() override = default;
    LoopbackHub(const LoopbackHub&) = delete;
    LoopbackHub& operator=(const LoopbackHub&) = delete;

    std::unique_ptr<Transport> makeTransport();
    // The hub's clock, which the core's rate limits and private rooms' lifetimes run on.
    void advance(double dtSeconds);
    std::int64_t nowMicros() const { return nowMicros_; }
    // The server goes away: every connected client hears that it shut down.
    void shutDown();
    // The line of the transport made `connection`-th (from 0) goes dead: both ends
    // count the connection lost, as they would once a real one timed out.
    void loseConnection(std::size_t connection);
    const server::RoomCore& core() const { return core_; }

private:
    friend class LoopbackTransport;

    struct Endpoint {
        server::PeerId peer = 0;  // 0 while not connected
        std::deque<TransportEvent> inbox;
    };

    std::size_t attach();
    // The transport went away without a word: to the core, a vanished peer.
    void detach(std::size_t endpoint);
    void open(std::size_t endpoint);
    void close(std::size_t endpoint);
    void deliver(std::size_t endpoint, proto::Channel channel, std::span<const std::uint8_t> bytes);
    void drain(std::size_t endpoint, std::vector<TransportEvent>& events);
    void unlink(Endpoint& endpoint);

    void send(server::PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) override;
    void disconnect(server::PeerId peer, proto::DisconnectCode code) override;

    std::uint64_t nowMs() const { return static_cast<std::uint64_t>(nowMicros_ / 1000); }

    server::RoomCore core_;
    std::vector<Endpoint> endpoints_;
    std::unordered_map<server::PeerId, std::size_t> endpointOf_;
    server::PeerId nextPeer_ = 1;
    std::int64_t nowMicros_ = 0;
};

}  // namespace kf::net
