#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace kf::proto {

// Reads little-endian fields from untrusted bytes. Every read is bounds-checked;
// the first failure is remembered with its reason and later reads return zeros,
// so a decoder can read a whole message and check ok() once.
class WireReader {
public:
    explicit WireReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::int32_t i32();
    // Floats must be finite: NaN or infinity never reaches the game.
    float f32();
    // Only 0 and 1 are booleans.
    bool boolean();
    // Only the shortest encoding of a 32-bit number is a varint: what is read
    // writes back to the same bytes.
    std::uint32_t varint();
    std::int32_t zigzag();
    glm::vec3 vec3();
    glm::quat quat();
    // Length-prefixed UTF-8 text of at most maxBytes; minBytes guards names that must not be empty.
    std::string_view text8(std::size_t maxBytes, std::size_t minBytes = 0);
    std::string_view text16(std::size_t maxBytes);
    std::span<const std::uint8_t> take(std::size_t count);

    void fail(const char* reason);
    bool ok() const { return error_ == nullptr; }
    const char* error() const { return error_ ? error_ : ""; }
    bool atEnd() const { return position_ == bytes_.size(); }
    std::size_t position() const { return position_; }
    std::span<const std::uint8_t> consumedSince(std::size_t start) const;

private:
    std::string_view text(std::size_t length, std::size_t maxBytes, std::size_t minBytes);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    const char* error_ = nullptr;
};

}  // namespace kf::proto
