#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/WireReader.h"
#include "protocol/WireValue.h"
#include "protocol/WireWriter.h"

namespace kf::proto {

// An ordered list of typed values, still encoded: a count, then each value as a
// type tag and its payload. The server checks such lists and relays the bytes
// untouched; receivers unpack them.
struct PackedValues {
    std::uint8_t count = 0;
    std::span<const std::uint8_t> bytes;  // the encoded values, without the count
};

// Owns the encoding of a value list built on the sending side.
struct PackedBuffer {
    std::uint8_t count = 0;
    Bytes bytes;

    PackedValues view() const { return {count, bytes}; }
};

void writeValue(WireWriter& writer, const WireValue& value);
WireValue readValue(WireReader& reader);

// Reads and checks a count and that many values, at most maxCount.
PackedValues readPacked(WireReader& reader, std::size_t maxCount);
void writePacked(WireWriter& writer, PackedValues values);
// Null when the list holds at most maxCount well-formed values and nothing else;
// otherwise the reason it does not.
const char* checkPacked(PackedValues values, std::size_t maxCount);

// The caller keeps values.size() within the limits of the message it builds.
PackedBuffer pack(std::span<const WireValue> values);
// Unpacks a list that readPacked (or pack) produced.
std::vector<WireValue> unpack(PackedValues values);

}  // namespace kf::proto
