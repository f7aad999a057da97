#include "platform/net/EnetTransport.h"

#include <enet/enet.h>

#include "platform/net/NetLog.h"
#include "link/EnetPacket.h"
#include "protocol/ProtocolLimits.h"

namespace kf::net {

namespace {

// A server that stops answering counts as lost after 2 to 4 seconds, as the
// server counts a silent player gone, so that a player whose server died hears
// of it quickly and searches again elsewhere; the same limit ends a connection
// attempt nobody answers.
constexpr enet_uint32 kTimeoutMinimumMs = 2000;
constexpr enet_uint32 kTimeoutMaximumMs = 4000;
// ENet counts a peer lost past the minimum only once a resend has waited 2^(n-1)
// times as long as a first send, n the limit's power of two; its default (32)
// makes that about 31 round-trip timeouts, over five seconds at 60 ms. Eight
// makes it about 7, so the minimum above decides; four sends in a row lost
// stays as rare as it was.
constexpr enet_uint32 kTimeoutLimit = 8;

}  // namespace

EnetTransport::EnetTransport() {
    // Without the library host_ stays null, and connect() then reports ConnectFailed.
    if (!enet_.ready()) return;
    // A null address makes this a client-only host; it has one peer slot and no bandwidth limits.
    host_ = enet_host_create(nullptr, 1, proto::kChannelCount, 0, 0);
    if (!host_) {
        netLog().error("cannot open a UDP socket for the room server connection");
        return;
    }
    host_->maximumPacketSize = proto::kMaxPacketBytes;
    gate_ = std::make_unique<link::GateClient>(*host_);
}

EnetTransport::~EnetTransport() {
    // The notice is sent at once, because nobody will service the host afterwards to deliver a
    // queued one.
    if (peer_ && connected_) enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(proto::DisconnectCode::ClientLeft));
    // The gate was built on the host, so it goes first.
    gate_.reset();
    if (host_) enet_host_destroy(host_);
}

void EnetTransport::connect(const std::string& host, std::uint16_t port) {
    // A reset drops the old peer without notifying the server or raising an event, and frees the
    // only slot.
    if (peer_) enet_peer_reset(peer_);
    forgetPeer();
    ENetAddress address{};
    if (!host_ || enet_address_set_host(&address, host.c_str()) != 0) {
        netLog().error("cannot reach room server '{}'", host);
        return closed(DisconnectCause::ConnectFailed);
    }
    address.port = port;
    gate_->ask(address);
    awaitingCookie_ = true;
    // The later unsigned subtraction gives the right elapsed time even when this 32-bit
    // millisecond counter wraps.
    askedAtMs_ = enet_time_get();
}

void EnetTransport::awaitCookie() {
    if (gate_->cookie()) {
        awaitingCookie_ = false;
        peer_ = gate_->connect(proto::kChannelCount);
        if (!peer_) return closed(DisconnectCause::ConnectFailed);
        enet_peer_timeout(peer_, kTimeoutLimit, kTimeoutMinimumMs, kTimeoutMaximumMs);
    } else if (enet_time_get() - askedAtMs_ >= kTimeoutMaximumMs) {
        awaitingCookie_ = false;
        closed(DisconnectCause::ConnectFailed);
    } else {
        gate_->keepAsking();
    }
}

void EnetTransport::disconnect() {
    if (peer_ && connected_) {
        closing_ = true;
        // Packets already queued go out before the goodbye. The Disconnected event follows from
        // service(), where closing_ turns it into ClientRequest.
        enet_peer_disconnect_later(peer_, static_cast<enet_uint32>(proto::DisconnectCode::ClientLeft));
        return;
    }
    // Resetting raises no ENet event, so closed() must supply one.
    if (peer_) enet_peer_reset(peer_);
    closed(DisconnectCause::ClientRequest);
}

void EnetTransport::send(proto::Channel channel, std::span<const std::uint8_t> bytes) {
    if (peer_ && connected_ && !closing_) link::sendEnetPacket(peer_, channel, bytes);
}

void EnetTransport::flush() {
    if (host_) enet_host_flush(host_);
}

void EnetTransport::service(std::vector<TransportEvent>& events) {
    // Events raised since the last call come first, ahead of anything newly received.
    for (auto& event : pending_) events.push_back(std::move(event));
    pending_.clear();
    if (!host_) return;
    ENetEvent event;
    // A zero timeout polls without blocking.
    while (enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            connected_ = true;
            events.push_back({TransportEvent::Kind::Connected, {}, {}, {}});
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            const auto* data = event.packet->data;
            events.push_back({TransportEvent::Kind::Received, static_cast<proto::Channel>(event.channelID),
                              proto::Bytes(data, data + event.packet->dataLength), {}});
            // A received packet belongs to the receiver; its bytes were copied into the event
            // above, so it can go.
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            // Worked out before forgetPeer(), which clears both flags it reads.
            const DisconnectCause cause = closing_ ? DisconnectCause::ClientRequest
                                                   : causeFromCode(static_cast<proto::DisconnectCode>(event.data), connected_);
            forgetPeer();
            events.push_back({TransportEvent::Kind::Disconnected, {}, {}, cause});
            break;
        }
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
    if (awaitingCookie_) awaitCookie();
    refusedFull(events);
}

void EnetTransport::refusedFull(std::vector<TransportEvent>& events) {
    // Checked after the event loop, so a connection completed in this same call is not taken for a
    // refusal.
    if (!peer_ || connected_ || !gate_->serverFull()) return;
    netLog().warn("the room server is full");
    enet_peer_reset(peer_);
    forgetPeer();
    events.push_back({TransportEvent::Kind::Disconnected, {}, {}, DisconnectCause::ServerFull});
}

TransportTraffic EnetTransport::traffic() const {
    if (!host_) return {};
    return {host_->totalSentData, host_->totalReceivedData, host_->totalSentPackets, host_->totalReceivedPackets};
}

void EnetTransport::forgetPeer() {
    awaitingCookie_ = false;
    peer_ = nullptr;
    connected_ = false;
    closing_ = false;
}

void EnetTransport::closed(DisconnectCause cause) {
    forgetPeer();
    pending_.push_back({TransportEvent::Kind::Disconnected, {}, {}, cause});
}

}  // namespace kf::net
