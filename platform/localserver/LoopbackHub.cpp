/*
 * Runs the room core inside the process and gives each client an endpoint: a peer id and an inbox.
 * Client calls reach the core at once, stamped with the hub's own clock; the core answers through
 * send and disconnect, which only queue events until drain hands them over. endpointOf_ leads from
 * a live peer back to its endpoint, so it and Endpoint::peer must change together.
 */
#include "platform/localserver/LoopbackHub.h"

#include <cmath>

#include "platform/localserver/LoopbackTransport.h"

namespace kf::net {

using Kind = TransportEvent::Kind;

LoopbackHub::LoopbackHub(server::RoomCoreConfig config) : core_(config, *this) {}

std::unique_ptr<Transport> LoopbackHub::makeTransport() {
    return std::make_unique<LoopbackTransport>(*this, attach());
}

void LoopbackHub::advance(double dtSeconds) {
    // Whole microseconds let short steps add up: three of 0.4 ms make 1200, which nowMs() reads as
    // 1. A zero or negative step leaves the clock alone but still runs both expiries.
    if (dtSeconds > 0.0) nowMicros_ += std::llround(dtSeconds * 1e6);
    core_.expireKeptSeats(nowMs());
    core_.expirePrivateRooms(nowMs());
}

std::size_t LoopbackHub::attach() {
    // Endpoints are never erased, so an index stays valid while the hub lives; a reference may
    // not, as the vector can reallocate here.
    endpoints_.emplace_back();
    return endpoints_.size() - 1;
}

void LoopbackHub::detach(std::size_t endpoint) {
    unlink(endpoints_[endpoint]);
    endpoints_[endpoint].inbox.clear();
}

void LoopbackHub::shutDown() {
    for (Endpoint& e : endpoints_) {
        if (e.peer == 0) continue;
        unlink(e);
        e.inbox.push_back({Kind::Disconnected, {}, {}, DisconnectCause::ServerShutdown});
    }
}

void LoopbackHub::loseConnection(std::size_t connection) {
    if (connection >= endpoints_.size() || endpoints_[connection].peer == 0) return;
    Endpoint& e = endpoints_[connection];
    unlink(e);
    e.inbox.push_back({Kind::Disconnected, {}, {}, DisconnectCause::ConnectionLost});
}

void LoopbackHub::open(std::size_t endpoint) {
    Endpoint& e = endpoints_[endpoint];
    unlink(e);
    // Each connection gets a new id, so late sends to the old one find no endpoint.
    e.peer = nextPeer_++;
    endpointOf_[e.peer] = endpoint;
    core_.connect(e.peer, nowMs());
    e.inbox.push_back({Kind::Connected, {}, {}, {}});
}

void LoopbackHub::close(std::size_t endpoint) {
    Endpoint& e = endpoints_[endpoint];
    unlink(e);
    e.inbox.push_back({Kind::Disconnected, {}, {}, DisconnectCause::ClientRequest});
}

void LoopbackHub::deliver(std::size_t endpoint, proto::Channel channel, std::span<const std::uint8_t> bytes) {
    const server::PeerId peer = endpoints_[endpoint].peer;
    if (peer != 0) core_.receive(peer, channel, bytes, nowMs());
}

void LoopbackHub::drain(std::size_t endpoint, std::vector<TransportEvent>& events) {
    auto& inbox = endpoints_[endpoint].inbox;
    for (auto& event : inbox) events.push_back(std::move(event));
    inbox.clear();
}

void LoopbackHub::unlink(Endpoint& endpoint) {
    if (endpoint.peer == 0) return;
    const server::PeerId peer = endpoint.peer;
    // Both links go before the core is told, so whatever it sends this peer while disconnecting it
    // is dropped.
    endpointOf_.erase(peer);
    endpoint.peer = 0;
    core_.disconnect(peer);
}

void LoopbackHub::send(server::PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) {
    const auto it = endpointOf_.find(peer);
    if (it == endpointOf_.end()) return;
    endpoints_[it->second].inbox.push_back({Kind::Received, channel, proto::Bytes(bytes.begin(), bytes.end()), {}});
}

void LoopbackHub::disconnect(server::PeerId peer, proto::DisconnectCode code) {
    const auto it = endpointOf_.find(peer);
    if (it == endpointOf_.end()) return;
    Endpoint& e = endpoints_[it->second];
    // The core began this one, so unlike unlink it is not called back. Messages already queued
    // stay ahead of the Disconnected event.
    endpointOf_.erase(it);
    e.peer = 0;
    e.inbox.push_back({Kind::Disconnected, {}, {}, causeFromCode(code, true)});
}

}  // namespace kf::net
