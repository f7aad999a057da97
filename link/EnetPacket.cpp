/*
 * Picks ENet's delivery flags by channel and sends on the ENet channel of the same number.
 */
#include "link/EnetPacket.h"

#include <enet/enet.h>

namespace kf::link {

ENetPacket* makeEnetPacket(proto::Channel channel, std::span<const std::uint8_t> bytes) {
    const enet_uint32 flags =
        channel == proto::Channel::Stream ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT : ENET_PACKET_FLAG_RELIABLE;
    return enet_packet_create(bytes.data(), bytes.size(), flags);
}

void sendEnetPacket(ENetPeer* peer, proto::Channel channel, std::span<const std::uint8_t> bytes) {
    ENetPacket* packet = makeEnetPacket(channel, bytes);
    // A successful send hands the packet to ENet; after a refusal it is still ours to free.
    if (packet && enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
}

}  // namespace kf::link
