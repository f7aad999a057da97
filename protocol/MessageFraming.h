#pragma once
#include <cstdint>
#include <span>
#include <utility>

#include "protocol/Channel.h"
#include "protocol/Decoded.h"
#include "protocol/MessageType.h"
#include "protocol/WireReader.h"
#include "protocol/WireWriter.h"

namespace kf::proto {

// The type byte, then whatever body writes; sizeHint saves regrowing large messages.
template <class Body> Bytes buildMessage(MessageType type, Body&& body, std::size_t sizeHint = 64) {
    Bytes out;
    out.reserve(sizeHint);
    WireWriter writer(out);
    writer.u8(static_cast<std::uint8_t>(type));
    body(writer);
    return out;
}

// Checks a packet against its row of the message table before any field is read.
// Returns the row, or null with the reason in error.
const MessageRow* checkFrame(std::span<const std::uint8_t> packet, Direction direction, Channel channel,
                              const char*& error);

// Frames, then reads the body with readBody(type, reader); the body must use every byte.
template <class Message, class ReadBody>
Decoded<Message> decodeFramed(std::span<const std::uint8_t> packet, Direction direction, Channel channel,
                              ReadBody&& readBody) {
    const char* error = "";
    const MessageRow* row = checkFrame(packet, direction, channel, error);
    if (!row) return {std::nullopt, error};
    WireReader reader(packet.subspan(1));
    Message message = readBody(row->type, reader);
    if (reader.ok() && !reader.atEnd()) reader.fail("trailing bytes");
    if (!reader.ok()) return {std::nullopt, reader.error()};
    return {std::move(message), ""};
}

}  // namespace kf::proto
