#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kf::link {

// The datagrams of the connection gate, exchanged outside ENet before its handshake:
// a client asks for a cookie, the server answers with one bound to the client's
// address, and the client's ENet connection request carries it back. They start
// with 0xFF 0xFF, an ENet header with the compression flag, which our hosts never
// set: ENet would drop them, so they cannot be taken for ENet traffic.
enum class GateMessageType : std::uint8_t {
    CookieRequest = 1,  // client to server
    Cookie = 2,         // server to client: the cookie for the sender's address
    ServerFull = 3,     // server to client: every seat is taken
};

struct GateMessage {
    GateMessageType type = GateMessageType::CookieRequest;
    std::uint32_t cookie = 0;  // Cookie only
};

// A request is padded to be no smaller than any answer, so the gate amplifies nothing
// for a sender that forges someone else's address.
inline constexpr std::size_t kCookieRequestBytes = 16;

std::vector<std::uint8_t> encodeGateMessage(const GateMessage& message);
// True for every datagram that starts like a gate message, well-formed or not.
bool isGateDatagram(std::span<const std::uint8_t> datagram);
// The message, or nothing when the datagram is not exactly one.
std::optional<GateMessage> decodeGateMessage(std::span<const std::uint8_t> datagram);

}  // namespace kf::link
