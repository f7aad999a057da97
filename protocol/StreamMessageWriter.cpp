/*
 * Assembles a stream message in one byte buffer: type, optional sender, tick, part, base age, a
 * place for the entry count, then the entries. Each entry is framed against the last one accepted,
 * so the order of add calls decides how compact the message is. finish() fills in the count and
 * hands the buffer over, so it comes last and once.
 */
#include "protocol/StreamMessageWriter.h"

#include <algorithm>

#include "protocol/BitWriter.h"
#include "protocol/MessageType.h"

namespace kf::proto {

StreamMessageWriter::StreamMessageWriter(std::uint16_t tick, std::uint8_t part, std::uint8_t baseAge) {
    bytes_.push_back(static_cast<std::uint8_t>(MessageType::Stream));
    begin(tick, part, baseAge);
}

StreamMessageWriter::StreamMessageWriter(std::int32_t sender, std::uint16_t tick, std::uint8_t part,
                                         std::uint8_t baseAge) {
    bytes_.push_back(static_cast<std::uint8_t>(MessageType::StreamDelivered));
    WireWriter(bytes_).i32(sender);
    begin(tick, part, baseAge);
}

void StreamMessageWriter::begin(std::uint16_t tick, std::uint8_t part, std::uint8_t baseAge) {
    WireWriter writer(bytes_);
    writer.u16(tick);
    writer.u8(part);
    writer.u8(baseAge);
    // The number of entries is unknown until finish(), so two bytes are held here and their place
    // remembered.
    countAt_ = bytes_.size();
    writer.u16(0);
}

bool StreamMessageWriter::add(const StreamEntry& entry, std::size_t maxBytes) {
    const std::size_t before = bytes_.size();
    const StreamLayout& layout = entry.values.layout;
    const bool startsRun = count_ == 0 || !layout.sameTypes(previous_) || entry.networkId <= previousId_;
    WireWriter writer(bytes_);
    BitWriter bits(writer);
    bits.write(startsRun ? 1 : 0, 1);
    if (startsRun) {
        bits.write(layout.count, kStreamCountBits);
        for (const WireType type : layout.typeList()) bits.write(static_cast<std::uint32_t>(type), kStreamTypeBits);
    }
    for (std::size_t i = 0; i < layout.count; ++i) {
        writeStreamForm(bits, layout.types[i], layout.forms[i]);
    }
    bits.finish();
    // After id 7, id 10 in the same run is written as 3.
    writer.varint(static_cast<std::uint32_t>(startsRun ? entry.networkId : entry.networkId - previousId_));
    writer.bytes(entry.values.payload);
    // The entry's length is known only once it is written, so one that does not fit is cut off
    // again. The previous layout, id and count are still untouched, and the next entry is framed
    // as if this one had not been tried.
    if (count_ > 0 && bytes_.size() > maxBytes) {
        bytes_.resize(before);
        return false;
    }
    ++count_;
    previous_ = layout;
    previousId_ = entry.networkId;
    return true;
}

Bytes StreamMessageWriter::finish() {
    // Low byte first, as u16 values are read.
    bytes_[countAt_] = static_cast<std::uint8_t>(count_);
    bytes_[countAt_ + 1] = static_cast<std::uint8_t>(count_ >> 8);
    return std::move(bytes_);
}

bool fewerRunsFirst(const StreamEntry& a, const StreamEntry& b) {
    const StreamLayout& la = a.values.layout;
    const StreamLayout& lb = b.values.layout;
    return la.typesBefore(lb) || (la.sameTypes(lb) && a.networkId < b.networkId);
}

}  // namespace kf::proto
