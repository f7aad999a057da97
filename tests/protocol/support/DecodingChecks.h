#pragma once
// The decoder's promise, checked by the protocol and server tests and the fuzzing harness.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "protocol/ClientMessageCodec.h"

namespace kf::proto::test {

// Whatever bytes arrive, the decoder either refuses them with a reason, or what
// it read encodes back to exactly those bytes (so it read every byte as meant).
// Returns an empty string when that holds, otherwise what went wrong.
inline std::string checkClientDecoding(std::span<const std::uint8_t> bytes, Channel channel) {
    const auto decoded = decodeClientMessage(bytes, channel);
    if (!decoded) return std::string(decoded.error).empty() ? "refused without a reason" : "";
    const Bytes again = std::visit([](const auto& m) { return encode(m); }, *decoded.message);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) return "accepted bytes encode differently";
    return "";
}

}  // namespace kf::proto::test
