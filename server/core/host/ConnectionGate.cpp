#include "server/core/host/ConnectionGate.h"

#include <span>

#include <enet/enet.h>

namespace kf::server {

namespace {

constexpr std::uint32_t kLimitEveryMs = 250;

// The server's end of a handshake waits for the sender's answer in this state only;
// once answered, the peer is connected when ENet next dispatches.
bool handshaking(const ENetPeer& peer) { return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT; }

bool sameAddress(const ENetAddress& a, const ENetAddress& b) { return a.host == b.host && a.port == b.port; }

// What the gate needs to know of the host's peers for one connection request.
struct PeerCensus {
    bool resend = false;  // ENet already holds this attempt: the datagram is a resend it ignores
    bool repeat = false;  // another attempt from the same address and port is under way
    std::size_t handshakes = 0;
    std::size_t fromAddress = 0;  // handshakes under way from the sender's address, any port
    bool freeSlot = false;
};

PeerCensus census(const ENetHost& host, const ENetAddress& from, const ConnectRequest& request) {
    PeerCensus c;
    for (const ENetPeer* peer = host.peers; peer < host.peers + host.peerCount; ++peer) {
        if (peer->state == ENET_PEER_STATE_DISCONNECTED) {
            c.freeSlot = true;
            continue;
        }
        const bool samePort = sameAddress(peer->address, from);
        if (peer->connectID == request.connectId && samePort) c.resend = true;
        if (!handshaking(*peer)) continue;
        ++c.handshakes;
        if (peer->address.host == from.host) ++c.fromAddress;
        if (samePort && peer->connectID != request.connectId) c.repeat = true;
    }
    return c;
}

}  // namespace

bool ConnectionGate::screen(ENetHost& host) {
    const std::span<const std::uint8_t> datagram(host.receivedData, host.receivedDataLength);
    if (link::isGateDatagram(datagram)) {
        if (const auto message = link::decodeGateMessage(datagram)) answerGateMessage(host, *message);
        // A gate datagram that fails to decode is consumed too, without an answer.
        return true;
    }
    const auto request = ConnectRequest::parse(datagram);
    return request && !admit(host, *request);
}

void ConnectionGate::answerGateMessage(ENetHost& host, const link::GateMessage& message) {
    if (message.type != link::GateMessageType::CookieRequest) return;
    ++stats_.cookiesIssued;
    send(host, host.receivedAddress, {link::GateMessageType::Cookie, cookies_.issue(host.receivedAddress, host.serviceTime)});
}

bool ConnectionGate::admit(ENetHost& host, const ConnectRequest& request) {
    const ENetAddress& from = host.receivedAddress;
    if (!cookies_.valid(from, request.data, host.serviceTime)) {
        ++stats_.requestsWithoutCookie;
        return false;
    }
    const PeerCensus c = census(host, from, request);
    if (c.resend) return true;
    if (c.repeat) {
        // A cookie proves one address and port, so it buys one handshake at a time.
        ++stats_.repeatsDropped;
        return false;
    }
    if (!c.freeSlot) {
        ++stats_.refusedFull;
        send(host, from, {link::GateMessageType::ServerFull, 0});
        return false;
    }
    if (c.handshakes >= kMaxPendingHandshakes) {
        // Not an answer: the client's ENet sends the request again shortly.
        ++stats_.handshakesDeferred;
        return false;
    }
    if (c.handshakes >= kCrowdedHandshakes && c.fromAddress >= kMaxHandshakesPerAddress) {
        ++stats_.deferredForAddress;
        return false;
    }
    return true;
}

void ConnectionGate::limitHandshakes(ENetHost& host) {
    // Unsigned subtraction stays right when the millisecond clock wraps: from 4,294,967,200 to 100
    // it gives 196.
    if (host.serviceTime - lastLimitMs_ < kLimitEveryMs) return;
    lastLimitMs_ = host.serviceTime;
    for (ENetPeer* peer = host.peers; peer < host.peers + host.peerCount; ++peer) {
        // Peers already shortened fail this test and are left alone. Once connected, a peer gets
        // its regular timeout from RoomServer::handle().
        if (handshaking(*peer) && peer->timeoutMaximum > handshakeTimeoutMs_) {
            enet_peer_timeout(peer, 0, handshakeTimeoutMs_, handshakeTimeoutMs_);
        }
    }
}

void ConnectionGate::send(ENetHost& host, const ENetAddress& to, const link::GateMessage& message) {
    const std::vector<std::uint8_t> bytes = link::encodeGateMessage(message);
    ENetBuffer buffer{const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
    enet_socket_send(host.socket, &to, &buffer, 1);
}

}  // namespace kf::server
