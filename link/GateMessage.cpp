/*
 * Writes and reads the gate's datagrams: four magic bytes, a type byte and, for a cookie, its four
 * bytes. Encoder and decoder both take the length from sizeOf(), so each type has exactly one
 * valid size: 16 bytes for a request, 9 for a cookie, 5 for server full.
 */
#include "link/GateMessage.h"

#include <algorithm>
#include <array>

namespace kf::link {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{0xFF, 0xFF, 'K', 'G'};
constexpr std::size_t kTypeAt = kMagic.size();
constexpr std::size_t kCookieAt = kTypeAt + 1;
constexpr std::size_t kCookieBytes = kCookieAt + 4;
constexpr std::size_t kServerFullBytes = kTypeAt + 1;

std::size_t sizeOf(GateMessageType type) {
    switch (type) {
    case GateMessageType::CookieRequest: return kCookieRequestBytes;
    case GateMessageType::Cookie: return kCookieBytes;
    case GateMessageType::ServerFull: return kServerFullBytes;
    }
    // Reached when a received type byte names no message; decodeGateMessage() takes 0 as unknown.
    return 0;
}

}  // namespace

std::vector<std::uint8_t> encodeGateMessage(const GateMessage& message) {
    std::vector<std::uint8_t> bytes(sizeOf(message.type), 0);
    std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
    bytes[kTypeAt] = static_cast<std::uint8_t>(message.type);
    if (message.type == GateMessageType::Cookie) {
        // Lowest byte first on any machine: 0x11223344 goes out as 44 33 22 11.
        for (std::size_t i = 0; i < 4; ++i) bytes[kCookieAt + i] = static_cast<std::uint8_t>(message.cookie >> (8 * i));
    }
    return bytes;
}

bool isGateDatagram(std::span<const std::uint8_t> datagram) {
    return datagram.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), datagram.begin());
}

std::optional<GateMessage> decodeGateMessage(std::span<const std::uint8_t> datagram) {
    // The magic alone passes isGateDatagram(), so the length is checked again before the type byte
    // is read.
    if (!isGateDatagram(datagram) || datagram.size() <= kTypeAt) return std::nullopt;
    const auto type = static_cast<GateMessageType>(datagram[kTypeAt]);
    const std::size_t size = sizeOf(type);
    if (size == 0 || datagram.size() != size) return std::nullopt;
    GateMessage message{type, 0};
    if (type == GateMessageType::Cookie) {
        for (std::size_t i = 0; i < 4; ++i) message.cookie |= std::uint32_t(datagram[kCookieAt + i]) << (8 * i);
    }
    return message;
}

}  // namespace kf::link
