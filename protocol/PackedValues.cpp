/*
 * Encodes and decodes lists of typed values, each a tag byte followed by a payload whose shape the
 * tag decides. Reading and checking run every value through readValue and drop the result, so the
 * bytes can be relayed as they came. Unpacking runs the same function again and keeps the values.
 * Failures collect in the WireReader, whose state the loops test before each value.
 */
#include "protocol/PackedValues.h"

#include <type_traits>

#include "protocol/ProtocolLimits.h"

namespace kf::proto {

void writeValue(WireWriter& writer, const WireValue& value) {
    // The tag must agree with the branch taken below, since readValue picks the payload's shape
    // from it alone.
    writer.u8(static_cast<std::uint8_t>(wireTypeOf(value)));
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) writer.f32(v);
            else if constexpr (std::is_same_v<T, std::int32_t>) writer.i32(v);
            else if constexpr (std::is_same_v<T, bool>) writer.boolean(v);
            else if constexpr (std::is_same_v<T, std::string>) writer.text16(v);
            else if constexpr (std::is_same_v<T, glm::vec3>) writer.vec3(v);
            else if constexpr (std::is_same_v<T, glm::quat>) writer.quat(v);
            else {
                // Last alternative, the int array: a two-byte length, then four bytes per element,
                // so three ints take 2 + 12 = 14 bytes after the tag.
                writer.u16(static_cast<std::uint16_t>(v.size()));
                for (std::int32_t element : v) writer.i32(element);
            }
        },
        value);
}

namespace {

std::vector<std::int32_t> readIntArray(WireReader& reader) {
    const std::size_t length = reader.u16();
    // Checked before the vector is sized, so a packet cannot demand a larger allocation than the
    // limit allows.
    if (length > kMaxIntArrayLength) {
        reader.fail("int array too long");
        return {};
    }
    std::vector<std::int32_t> values(length);
    for (auto& value : values) value = reader.i32();
    return values;
}

}  // namespace

WireValue readValue(WireReader& reader) {
    switch (static_cast<WireType>(reader.u8())) {
    case WireType::Float: return reader.f32();
    case WireType::Int: return reader.i32();
    case WireType::Bool: return reader.boolean();
    case WireType::Text: return std::string(reader.text16(kMaxTextValueBytes));
    case WireType::Vector3: return reader.vec3();
    case WireType::Rotation: return reader.quat();
    case WireType::IntArray: return readIntArray(reader);
    }
    reader.fail("unknown value type");
    // Only fills the return type; the failure recorded in the reader is what tells callers that
    // this is no real value.
    return 0;
}

PackedValues readPacked(WireReader& reader, std::size_t maxCount) {
    const std::uint8_t count = reader.u8();
    if (count > maxCount) {
        reader.fail("too many values");
        return {};
    }
    // Taken after the count byte, so the returned span covers only tags and payloads. Two ints
    // give count 2 and 2 * (1 + 4) = 10 bytes.
    const std::size_t start = reader.position();
    // Decoding is the only way to find where a value ends, as texts and arrays vary in length.
    for (std::uint8_t i = 0; i < count && reader.ok(); ++i) readValue(reader);
    if (!reader.ok()) return {};
    // The span does not own its bytes, so the packet must outlive the result.
    return {count, reader.consumedSince(start)};
}

void writePacked(WireWriter& writer, PackedValues values) {
    writer.u8(values.count);
    writer.bytes(values.bytes);
}

const char* checkPacked(PackedValues values, std::size_t maxCount) {
    if (values.count > maxCount) return "too many values";
    WireReader reader(values.bytes);
    for (std::uint8_t i = 0; i < values.count && reader.ok(); ++i) readValue(reader);
    // The list must fill its bytes exactly here, while readPacked leaves what follows to the rest
    // of the message.
    if (reader.ok() && !reader.atEnd()) reader.fail("trailing bytes");
    return reader.ok() ? nullptr : reader.error();
}

PackedBuffer pack(std::span<const WireValue> values) {
    PackedBuffer packed;
    packed.count = static_cast<std::uint8_t>(values.size());
    WireWriter writer(packed.bytes);
    for (const auto& value : values) writeValue(writer, value);
    return packed;
}

// Applies no count limit of its own and reports no error, so the list must have been checked
// beforehand. The results own their data and may outlive the packet.
std::vector<WireValue> unpack(PackedValues values) {
    WireReader reader(values.bytes);
    std::vector<WireValue> out;
    out.reserve(values.count);
    for (std::uint8_t i = 0; i < values.count && reader.ok(); ++i) out.push_back(readValue(reader));
    return out;
}

}  // namespace kf::proto
