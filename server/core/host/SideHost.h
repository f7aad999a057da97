#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "protocol/Channel.h"
#include "protocol/DisconnectCode.h"
#include "server/core/host/ConnectionGate.h"
#include "server/core/room/Outbox.h"

namespace kf::server {

// What a side host tells the room server of its connections, as ENet's events tell it of ENet's.
class PeerSink {
public:
    virtual ~PeerSink() = default;
    // A connection is open (its handshake done); its number for the room core.
    virtual PeerId arrive(std::string_view address) = 0;
    virtual void receive(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) = 0;
    // The connection ended on its own (closed, lost, refused by the host): its player leaves.
    virtual void leave(PeerId peer) = 0;
};

// Connections of another kind (WebSockets, for browsers) served beside ENet's by one
// room server, into the same room core: the core cannot tell its peers apart. Runs on
// the room server's thread, polled in its turn.
class SideHost {
public:
    virtual ~SideHost() = default;
    // Binds; false (with the reason logged) if it cannot.
    virtual bool start() = 0;
    // Handles what has arrived, without waiting.
    virtual void serve() = 0;
    // False when the peer is none of this host's.
    virtual bool send(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) = 0;
    virtual bool disconnect(PeerId peer, proto::DisconnectCode code) = 0;
    // Tells every peer the server is closing and closes; the core has forgotten them.
    virtual void shutdown() = 0;
    virtual std::size_t connectedPeers() const = 0;
    virtual GateStats gateStats() const = 0;
};

}  // namespace kf::server
