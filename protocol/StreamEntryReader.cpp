/*
 * Turns a stream message's bits back into entries, one for each call of next(). An entry is read
 * as header, id, then payload, and its layout and id are kept because the following entry may
 * share the types and give only its id's rise. Calls must therefore follow the message's order.
 * Failures are recorded in the WireReader the caller passed in, and the entry then comes back
 * empty.
 */
#include "protocol/StreamEntryReader.h"

#include <limits>

namespace kf::proto {

StreamEntry StreamEntryReader::next() {
    StreamEntry entry;
    StreamLayout& layout = entry.values.layout;
    BitReader bits(reader_);
    const bool startsRun = bits.read(1) == 1;
    if (startsRun) readTypes(bits, layout);
    else if (first_) reader_.fail("first stream entry declares no value types");
    else layout = previous_;
    // The types must be known first: the same code names different forms for different types.
    readForms(bits, layout);
    bits.finish();
    entry.networkId = readId(startsRun, layout);
    readPayload(entry.values);
    if (!reader_.ok()) return {};
    first_ = false;
    previous_ = layout;
    previousId_ = entry.networkId;
    return entry;
}

void StreamEntryReader::readTypes(BitReader& bits, StreamLayout& layout) {
    const std::uint32_t count = bits.read(kStreamCountBits);
    if (count > kMaxStreamValues) return reader_.fail("too many values");
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t type = bits.read(kStreamTypeBits);
        if (type < static_cast<std::uint32_t>(WireType::Float) || type > static_cast<std::uint32_t>(WireType::IntArray)) {
            return reader_.fail("unknown value type");
        }
        layout.types[i] = static_cast<WireType>(type);
    }
    layout.count = static_cast<std::uint8_t>(count);
}

void StreamEntryReader::readForms(BitReader& bits, StreamLayout& layout) {
    for (std::size_t i = 0; i < layout.count && reader_.ok(); ++i) layout.forms[i] = readStreamForm(bits, layout.types[i]);
}

std::int32_t StreamEntryReader::readId(bool startsRun, const StreamLayout& layout) {
    const std::uint32_t field = reader_.varint();
    if (!reader_.ok()) return 0;
    if (!startsRun && field == 0) {
        reader_.fail("stream ids not rising");
        return 0;
    }
    // Added in 64 bits, so a large rise cannot wrap past the range check below. After id 7, a rise
    // of 3 gives 10.
    const std::int64_t id = startsRun ? std::int64_t{field} : std::int64_t{previousId_} + field;
    if (id < 1 || id > std::numeric_limits<std::int32_t>::max()) {
        reader_.fail("network id out of range");
        return 0;
    }
    // Mirrors the writer's test for starting a run: after id 7, id 10 of the same types must come
    // as a rise of 3.
    if (startsRun && !first_ && layout.sameTypes(previous_) && id > previousId_) {
        reader_.fail("stream entry declares the types it shares with the one before");
        return 0;
    }
    return static_cast<std::int32_t>(id);
}

void StreamEntryReader::readPayload(CompactValues& values) {
    const std::size_t start = reader_.position();
    for (std::size_t i = 0; i < values.layout.count && reader_.ok(); ++i) {
        readCompactValue(reader_, values.layout.types[i], values.layout.forms[i]);
    }
    if (reader_.ok()) values.payload = reader_.consumedSince(start);
}

}  // namespace kf::proto
