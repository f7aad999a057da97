/*
 * Matches a packet to its table row, so that decodeFramed reads fields only after direction,
 * channel and length fit.
 */
#include "protocol/MessageFraming.h"

namespace kf::proto {

const MessageRow* checkFrame(std::span<const std::uint8_t> packet, Direction direction, Channel channel,
                              const char*& error) {
    // The lookup below reads packet[0], so an empty packet must leave here.
    if (packet.empty()) {
        error = "empty message";
        return nullptr;
    }
    const MessageRow* row = findMessageRow(packet[0], direction);
    // Sizes include the type byte.
    if (!row) error = "unknown message type";
    else if (row->channel != channel) error = "message on the wrong channel";
    else if (packet.size() < row->minBytes) error = "message too short";
    else if (packet.size() > row->maxBytes) error = "message too long";
    else return row;
    return nullptr;
}

}  // namespace kf::proto
