#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace kf::proto {

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian fields to a byte buffer. Lengths are written as given;
// limits are the decoder's business, which every sender runs on its own output.
class WireWriter {
public:
    explicit WireWriter(Bytes& out) : out_(out) {}

    void u8(std::uint8_t value);
    void u16(std::uint16_t value);
    void i32(std::int32_t value);
    void f32(float value);
    void boolean(bool value);
    // Seven bits a byte, lowest first: small numbers take one byte.
    void varint(std::uint32_t value);
    // A varint of the value folded so that small negative numbers stay short too.
    void zigzag(std::int32_t value);
    void vec3(const glm::vec3& value);
    void quat(const glm::quat& value);
    // Text with a one-byte length (names) or a two-byte length (text values).
    void text8(std::string_view text);
    void text16(std::string_view text);
    void bytes(std::span<const std::uint8_t> data);

    std::size_t size() const { return out_.size(); }

private:
    Bytes& out_;
};

}  // namespace kf::proto
