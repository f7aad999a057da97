#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <variant>

#include "protocol/Channel.h"
#include "protocol/Decoded.h"
#include "protocol/FieldReader.h"
#include "protocol/FieldWriter.h"
#include "protocol/MessageFraming.h"
#include "protocol/MessageWire.h"

namespace kf::proto {

// A message whose description writes it, not only reads it.
template <class Message>
concept DescribedForWriting = requires(FieldWriter& io, const Message& message) {
    MessageWire<Message>::fields(io, message);
};

// A message as its description writes it: the type byte, then its fields.
template <DescribedForWriting Message> Bytes encode(const Message& message) {
    return buildMessage(MessageWire<Message>::type, [&](WireWriter& writer) {
        FieldWriter io(writer);
        MessageWire<Message>::fields(io, message);
    });
}

namespace detail {

template <class Variant, class Message> Variant readMessage(WireReader& reader) {
    Message message;
    FieldReader io(reader);
    MessageWire<Message>::fields(io, message);
    return message;
}

using RawType = std::size_t;

// For each type byte, the reader of the direction's message of that type, or null.
template <class Variant> constexpr auto messageReaders() {
    std::array<Variant (*)(WireReader&), 256> readers{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((readers[RawType(MessageWire<std::variant_alternative_t<I, Variant>>::type)] =
              &readMessage<Variant, std::variant_alternative_t<I, Variant>>),
         ...);
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
    return readers;
}

}  // namespace detail

// Checks the packet against the message table (type, direction, channel, length),
// then reads and checks every field by the message's description. Variant holds
// the direction's messages; misfit names the failure of a type it lacks.
template <class Variant>
Decoded<Variant> decodeMessage(std::span<const std::uint8_t> packet, Direction direction, Channel channel,
                               const char* misfit) {
    static constexpr auto readers = detail::messageReaders<Variant>();
    return decodeFramed<Variant>(packet, direction, channel, [misfit](MessageType type, WireReader& reader) {
        if (const auto read = readers[detail::RawType(type)]) return read(reader);
        reader.fail(misfit);
        return Variant{};
    });
}

}  // namespace kf::proto
