/*
 * Encodes values by appending bytes to the vector the caller owns, so fields land in call order
 * and nothing already there is touched. Composite fields are built from the scalar writers: vec3
 * and quat go through f32, which goes through i32, and zigzag ends in varint.
 */
#include "protocol/WireWriter.h"

#include <bit>
#include <cstring>

namespace kf::proto {

void WireWriter::u8(std::uint8_t value) { out_.push_back(value); }

void WireWriter::u16(std::uint16_t value) {
    out_.push_back(static_cast<std::uint8_t>(value));
    out_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void WireWriter::i32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void WireWriter::f32(float value) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);  // the float's own bits (the browser's library has no bit_cast)
    i32(bits);
}

void WireWriter::boolean(bool value) { u8(value ? 1 : 0); }

void WireWriter::varint(std::uint32_t value) {
    // The top bit says another byte follows. 300 goes out as AC 02: its low seven bits with the
    // mark, then 300 >> 7 = 2. Zero still writes one byte, and five bytes hold the largest value.
    while (value >= 0x80) {
        out_.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(value));
}

void WireWriter::zigzag(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Interleaves the signs: 0, -1, 1, -2 become 0, 1, 2, 3. Shifting the unsigned copy keeps the
    // top bit's loss well defined.
    varint((bits << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
}

void WireWriter::vec3(const glm::vec3& value) {
    f32(value.x);
    f32(value.y);
    f32(value.z);
}

// Rotations travel as x, y, z, w with w the scalar part.
void WireWriter::quat(const glm::quat& value) {
    f32(value.x);
    f32(value.y);
    f32(value.z);
    f32(value.w);
}

void WireWriter::text8(std::string_view text) {
    // The prefix holds only the size's low byte, so the text must be at most 255 bytes for the two
    // to agree.
    u8(static_cast<std::uint8_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
}

void WireWriter::text16(std::string_view text) {
    u16(static_cast<std::uint16_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
}

void WireWriter::bytes(std::span<const std::uint8_t> data) {
    out_.insert(out_.end(), data.begin(), data.end());
}

}  // namespace kf::proto
