#pragma once
#include <cstdint>
#include <span>

#include "protocol/Channel.h"
#include "protocol/ClientMessages.h"
#include "protocol/Decoded.h"
#include "protocol/MessageCodec.h"
#include "protocol/ServerMessages.h"

namespace kf::proto {

// Server-to-client messages: encoded by the server (encode, by each message's
// description), decoded by the client.

// Relays: the checked request with the sender's actor number stamped in front;
// the value lists are copied as they came, not re-encoded. A stream relay may
// carry fewer entries than the request; leaving entries out never lengthens the
// rest (a rise between two ids is no longer than the ids it replaces), so a
// relay is never longer than its request plus the stamp.
Bytes encodeCallDelivered(std::int32_t sender, const CallRequest& call);
Bytes encodeStreamDelivered(std::int32_t sender, const StreamUpdate& request, std::span<const StreamEntry> entries);

Decoded<ServerMessage> decodeServerMessage(std::span<const std::uint8_t> packet, Channel channel);

}  // namespace kf::proto
