/*
 * Checks a packet's type, direction, channel and size against the message table, stopping at the
 * first mismatch.
 */
#include "server/core/protocol/MessageFraming.h"

namespace kf::proto {

// Only a failure writes error, so callers must judge by the returned pointer. The size compared
// includes the type byte, and both limits are inclusive.
const MessageSpec* checkFrame(std::span<const std::uint8_t> packet, Direction direction, Channel channel,
                              const char*& error) {
    if (packet.empty()) {
        error = "empty message";
        return nullptr;
    }
    const MessageSpec* spec = findMessageSpec(packet[0], direction);
    if (!spec) error = "unknown message type";
    else if (spec->channel != channel) error = "message on the wrong channel";
    else if (packet.size() < spec->minBytes) error = "message too short";
    else if (packet.size() > spec->maxBytes) error = "message too long";
    else return spec;
    return nullptr;
}

}  // namespace kf::proto
