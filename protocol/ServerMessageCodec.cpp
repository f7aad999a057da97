/*
 * Builds the server's relays of calls and streams and decodes what a client receives. The two
 * relays differ in path: a call is written field by field, a stream entry by entry.
 */
#include "protocol/ServerMessageCodec.h"

#include "protocol/StreamMessageWriter.h"

namespace kf::proto {

Bytes encodeCallDelivered(std::int32_t sender, const CallRequest& call) {
    const std::size_t size = 12 + call.operation.size() + call.args.bytes.size();
    return buildMessage(
        MessageType::CallDelivered,
        [&](WireWriter& writer) {
            FieldWriter io(writer);
            io.i32(sender);
            MessageWire<CallRequest>::fields(io, call);
        },
        size);
}

Bytes encodeStreamDelivered(std::int32_t sender, const StreamUpdate& request, std::span<const StreamEntry> entries) {
    StreamMessageWriter writer(sender, request.tick, request.part, request.baseAge);
    // No byte limit is passed, so add refuses no entry here and its result need not be checked.
    for (const auto& entry : entries) writer.add(entry);
    return writer.finish();
}

Decoded<ServerMessage> decodeServerMessage(std::span<const std::uint8_t> packet, Channel channel) {
    return decodeMessage<ServerMessage>(packet, Direction::ToClient, channel, "not a server message");
}

}  // namespace kf::proto
