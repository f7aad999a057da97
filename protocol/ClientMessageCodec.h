#pragma once
#include <cstdint>
#include <span>

#include "protocol/Channel.h"
#include "protocol/ClientMessages.h"
#include "protocol/Decoded.h"
#include "protocol/MessageCodec.h"

namespace kf::proto {

// Client-to-server messages: encoded by the client (encode, by each message's
// description), decoded by the server. A Stream message packs its entries into runs.
Bytes encode(const StreamUpdate& message);

// Checks the packet against the message table (type, direction, channel,
// length), then every field. The result views into packet.
Decoded<ClientMessage> decodeClientMessage(std::span<const std::uint8_t> packet, Channel channel);

}  // namespace kf::proto
