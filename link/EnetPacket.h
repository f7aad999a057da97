#pragma once
#include <cstdint>
#include <span>

#include "protocol/Channel.h"

struct _ENetPacket;
struct _ENetPeer;

namespace kf::link {

// A packet for the channel's delivery rule: reliable and ordered, or for streams
// unreliable and sequenced (a late packet is superseded by the next anyway).
_ENetPacket* makeEnetPacket(proto::Channel channel, std::span<const std::uint8_t> bytes);

// Queues the packet on the peer, freeing it if ENet refuses it.
void sendEnetPacket(_ENetPeer* peer, proto::Channel channel, std::span<const std::uint8_t> bytes);

}  // namespace kf::link
