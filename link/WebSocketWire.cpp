/*
 * Translates both ways between the server's types and what a WebSocket carries: disconnect codes
 * as close codes, and a channel with its bytes as one message.
 */
#include "link/WebSocketWire.h"

namespace kf::link {

namespace {
// The highest DisconnectCode a close code may carry; the rest of the range is ours.
constexpr std::uint16_t kCloseCodeCodes = 100;
}  // namespace

std::uint16_t closeCodeFor(proto::DisconnectCode code) {
    return static_cast<std::uint16_t>(kCloseCodeBase + static_cast<std::uint16_t>(code));
}

std::optional<proto::DisconnectCode> disconnectCodeOf(std::uint16_t closeCode) {
    // Takes 4000 to 4099, so 4003 gives code 3 and kCloseServerFull gives nothing.
    if (closeCode < kCloseCodeBase || closeCode >= kCloseCodeBase + kCloseCodeCodes) return std::nullopt;
    return static_cast<proto::DisconnectCode>(closeCode - kCloseCodeBase);
}

std::vector<std::uint8_t> webSocketMessage(proto::Channel channel, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> message;
    message.reserve(1 + bytes.size());
    message.push_back(static_cast<std::uint8_t>(channel));
    message.insert(message.end(), bytes.begin(), bytes.end());
    return message;
}

std::optional<WebSocketPayload> webSocketPayload(std::span<const std::uint8_t> message) {
    if (message.empty()) return std::nullopt;
    // The payload is a view into the caller's message, which must outlive it; a lone channel byte
    // gives empty bytes.
    return WebSocketPayload{static_cast<proto::Channel>(message[0]), message.subspan(1)};
}

}  // namespace kf::link
