/*
 * Gets a cookie through gate datagrams sent straight on the host's socket, then hands it to ENet
 * as the data of a connection request. ask() begins an attempt, keepAsking() repeats the request,
 * screen() picks up the answers as the host receives them, and connect() yields a peer only once a
 * cookie is held.
 */
#include "link/GateClient.h"

#include <span>
#include <vector>

#include "link/GateMessage.h"

namespace kf::link {

GateClient::GateClient(ENetHost& host) : host_(host) { attach(&host); }

void GateClient::ask(const ENetAddress& server) {
    server_ = server;
    asking_ = true;
    cookie_.reset();
    serverFull_ = false;
    sendRequest();
}

void GateClient::keepAsking() {
    // The unsigned difference stays right when ENet's millisecond clock wraps round to zero.
    if (asking_ && !cookie_ && enet_time_get() - askedAtMs_ >= kResendMs) sendRequest();
}

bool GateClient::opening() const {
    for (const ENetPeer* peer = host_.peers; peer < host_.peers + host_.peerCount; ++peer) {
        const bool toServer = peer->address.host == server_.host && peer->address.port == server_.port;
        if (toServer && peer->state == ENET_PEER_STATE_CONNECTING) return true;
    }
    return false;
}

ENetPeer* GateClient::connect(std::size_t channels) {
    if (!cookie_ || opening()) return nullptr;
    // Only the asking stops; the cookie is kept for further connections until the next ask().
    asking_ = false;
    return enet_host_connect(&host_, &server_, channels, *cookie_);
}

bool GateClient::screen(ENetHost& host) {
    const std::span<const std::uint8_t> datagram(host.receivedData, host.receivedDataLength);
    if (!isGateDatagram(datagram)) return false;
    const bool fromServer = host.receivedAddress.host == server_.host && host.receivedAddress.port == server_.port;
    const auto message = decodeGateMessage(datagram);
    if (fromServer && message && message->type == GateMessageType::Cookie) cookie_ = message->cookie;
    if (fromServer && message && message->type == GateMessageType::ServerFull) serverFull_ = true;
    // Malformed gate datagrams and those from other addresses are swallowed too, but change
    // nothing.
    return true;
}

void GateClient::sendRequest() {
    const std::vector<std::uint8_t> bytes = encodeGateMessage({GateMessageType::CookieRequest, 0});
    ENetBuffer buffer{const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
    enet_socket_send(host_.socket, &server_, &buffer, 1);
    askedAtMs_ = enet_time_get();
}

}  // namespace kf::link
