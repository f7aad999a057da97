#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "protocol/Channel.h"
#include "protocol/DisconnectCode.h"
#include "protocol/ProtocolLimits.h"

namespace kf::link {

// The room service over WebSocket, for players whose platform cannot send UDP (a
// browser). One binary WebSocket message carries one protocol message: a channel
// byte (proto::Channel), then the message's bytes as ENet would carry them. Both
// channels are reliable and ordered over TCP; the byte keeps the server's channel
// checks the same as for ENet peers.
inline constexpr const char* kWebSocketProtocol = "keepfall";
inline constexpr std::size_t kMaxWebSocketMessageBytes = 1 + proto::kMaxPacketBytes;

// Close codes: the private range carries the server's DisconnectCode (4000 + code),
// and "server full", which ENet peers hear from the connection gate.
inline constexpr std::uint16_t kCloseCodeBase = 4000;
inline constexpr std::uint16_t kCloseServerFull = 4100;

std::uint16_t closeCodeFor(proto::DisconnectCode code);
// The server's code inside a close code of ours, if it is one.
std::optional<proto::DisconnectCode> disconnectCodeOf(std::uint16_t closeCode);

// The WebSocket message for a protocol message on a channel.
std::vector<std::uint8_t> webSocketMessage(proto::Channel channel, std::span<const std::uint8_t> bytes);

struct WebSocketPayload {
    proto::Channel channel = proto::Channel::Reliable;
    std::span<const std::uint8_t> bytes;
};
// The channel and the protocol message of a WebSocket message; none when it has no channel byte.
// The channel byte is not checked here: the reader checks it against the message's type.
std::optional<WebSocketPayload> webSocketPayload(std::span<const std::uint8_t> message);

}  // namespace kf::link
