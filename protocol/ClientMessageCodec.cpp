/*
 * Encodes a stream update by feeding its entries to one StreamMessageWriter, and decodes a
 * client's packet as a message that must be bound for the server.
 */
#include "protocol/ClientMessageCodec.h"

#include "protocol/StreamMessageWriter.h"

namespace kf::proto {

Bytes encode(const StreamUpdate& m) {
    StreamMessageWriter writer(m.tick, m.part, m.baseAge);
    for (const auto& entry : m.entries) writer.add(entry);
    return writer.finish();
}

Decoded<ClientMessage> decodeClientMessage(std::span<const std::uint8_t> packet, Channel channel) {
    return decodeMessage<ClientMessage>(packet, Direction::ToServer, channel, "not a client message");
}

}  // namespace kf::proto
