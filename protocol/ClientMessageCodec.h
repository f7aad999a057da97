#pragma once
#include <cstdint>
#include <span>

#include "protocol/Channel.h"
#include "protocol/ClientMessages.h"
#include "protocol/Decoded.h"
#include "protocol/WireWriter.h"

namespace kf::proto {

// Client-to-server messages: encoded by the client, decoded by the server.
Bytes encode(const Hello& message);
Bytes encode(const JoinRandomRoom& message);
Bytes encode(const CreateRoom& message);
Bytes encode(const LeaveRoom& message);
Bytes encode(const SetNickname& message);
Bytes encode(const LoadScene& message);
Bytes encode(const Instantiate& message);
Bytes encode(const Remove& message);
Bytes encode(const CallRequest& message);
Bytes encode(const StreamUpdate& message);

// Checks the packet against the message table (type, direction, channel,
// length), then every field. The result views into packet.
Decoded<ClientMessage> decodeClientMessage(std::span<const std::uint8_t> packet, Channel channel);

}  // namespace kf::proto
