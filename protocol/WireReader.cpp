/*
 * Reads a message's fields from front to back and refuses encodings outside the accepted form. The
 * fixed-size reads, varints and text bytes go through take(), which checks the bounds. The first
 * failure sticks: later reads give zero or empty values, so a caller can read several fields and
 * test ok() once before using them.
 */
#include "protocol/WireReader.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "protocol/Utf8.h"

namespace kf::proto {

void WireReader::fail(const char* reason) {
    // Later failures often follow from the first, so only the first reason is kept.
    if (!error_) error_ = reason;
    position_ = bytes_.size();
}

std::span<const std::uint8_t> WireReader::take(std::size_t count) {
    if (!ok()) return {};
    // Compares with what is left instead of adding to position_, so a huge count cannot overflow.
    if (count > bytes_.size() - position_) {
        fail("message ends early");
        return {};
    }
    const auto part = bytes_.subspan(position_, count);
    position_ += count;
    return part;
}

std::uint8_t WireReader::u8() {
    const auto part = take(1);
    return part.empty() ? 0 : part[0];
}

std::uint16_t WireReader::u16() {
    const auto part = take(2);
    if (part.empty()) return 0;
    return static_cast<std::uint16_t>(part[0] | (part[1] << 8));
}

std::int32_t WireReader::i32() {
    const auto part = take(4);
    if (part.empty()) return 0;
    std::uint32_t bits = 0;
    for (int k = 3; k >= 0; --k) bits = (bits << 8) | part[static_cast<std::size_t>(k)];
    return static_cast<std::int32_t>(bits);
}

float WireReader::f32() {
    const std::int32_t bits = i32();
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);  // the browser's library has no bit_cast
    if (!std::isfinite(value)) {
        fail("float is not finite");
        return 0.0f;
    }
    return value;
}

bool WireReader::boolean() {
    const std::uint8_t value = u8();
    if (value > 1) fail("bool is neither 0 nor 1");
    return value == 1;
}

std::uint32_t WireReader::varint() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t byte = u8();
        if (!ok()) return 0;
        const bool last = (byte & 0x80) == 0;
        // A final zero byte adds nothing: 80 00 would be a second way to write 0. Refusing it
        // leaves each number one encoding.
        const bool overlong = last && byte == 0 && shift > 0;
        // The fifth byte supplies bits 28 to 31, so only its low four value bits may be set.
        const bool overflows = shift == 28 && (byte & 0x70) != 0;
        if (overlong || overflows) {
            fail("bad varint");
            return 0;
        }
        // Low groups come first: AC 02 gives 0x2C + (2 << 7) = 300.
        value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if (last) return value;
    }
    fail("bad varint");
    return 0;
}

std::int32_t WireReader::zigzag() {
    const std::uint32_t folded = varint();
    // The lowest bit holds the sign: 0, 1, 2, 3 unfold to 0, -1, 1, -2.
    return static_cast<std::int32_t>((folded >> 1) ^ (0u - (folded & 1u)));
}

glm::vec3 WireReader::vec3() {
    // Separate statements fix the order of the reads, which function arguments would not.
    const float x = f32();
    const float y = f32();
    const float z = f32();
    return {x, y, z};
}

glm::quat WireReader::quat() {
    const float x = f32();
    const float y = f32();
    const float z = f32();
    const float w = f32();
    // The wire puts w last, while this constructor takes it first.
    return glm::quat(w, x, y, z);
}

std::string_view WireReader::text8(std::size_t maxBytes, std::size_t minBytes) {
    return text(u8(), maxBytes, minBytes);
}

std::string_view WireReader::text16(std::size_t maxBytes) { return text(u16(), maxBytes, 0); }

std::string_view WireReader::text(std::size_t length, std::size_t maxBytes, std::size_t minBytes) {
    if (!ok()) return {};
    if (length > maxBytes) {
        fail("text too long");
        return {};
    }
    if (length < minBytes) {
        fail("text empty");
        return {};
    }
    // The length limits are checked before any text is taken. The view returned points into the
    // message, so it must not outlive those bytes.
    const auto part = take(length);
    const std::string_view view(reinterpret_cast<const char*>(part.data()), part.size());
    if (!isValidUtf8(view)) {
        fail("text is not UTF-8");
        return {};
    }
    return view;
}

std::span<const std::uint8_t> WireReader::consumedSince(std::size_t start) const {
    // `start` must be an earlier position. Check ok() first, because a failure moves the position
    // to the end and the span would cover bytes never read.
    return bytes_.subspan(start, position_ - start);
}

}  // namespace kf::proto
