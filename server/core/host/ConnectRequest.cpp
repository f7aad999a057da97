#include "server/core/host/ConnectRequest.h"

#include <cstring>

#include <enet/enet.h>

namespace kf::server {

std::optional<ConnectRequest> ConnectRequest::parse(std::span<const std::uint8_t> datagram) {
    ENetProtocolHeader header{};
    if (datagram.size() < sizeof(header.peerID)) return std::nullopt;
    std::memcpy(&header.peerID, datagram.data(), sizeof(header.peerID));
    const enet_uint16 field = ENET_NET_TO_HOST_16(header.peerID);
    const enet_uint16 flags = field & ENET_PROTOCOL_HEADER_FLAG_MASK;
    const enet_uint16 peerId = field & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    // Our hosts have no compressor: ENet drops a compressed datagram unread.
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) {
        return std::nullopt;
    }
    const std::size_t headerSize = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader)
                                                                                      : sizeof(header.peerID);
    ENetProtocolConnect connect{};
    if (datagram.size() < headerSize + sizeof(connect)) return std::nullopt;
    std::memcpy(&connect, datagram.data() + headerSize, sizeof(connect));
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return std::nullopt;
    // ENet sends the connect id as it holds it, unconverted, and compares it so with its peers' ids.
    return ConnectRequest{connect.connectID, ENET_NET_TO_HOST_32(connect.data)};
}

}  // namespace kf::server
