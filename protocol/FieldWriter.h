#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "protocol/PackedValues.h"
#include "protocol/WireWriter.h"

namespace kf::proto {

template <class Message> struct MessageWire;

// Writes a message's fields in the order its MessageWire description names them.
// The limits a description gives are the reader's: a sender writes what it holds.
class FieldWriter {
public:
    explicit FieldWriter(WireWriter& writer) : writer_(writer) {}

    void u8(std::uint8_t value) { writer_.u8(value); }
    void boolean(bool value) { writer_.boolean(value); }
    void u16(std::uint16_t value) { writer_.u16(value); }
    void i32(std::int32_t value) { writer_.i32(value); }
    void vec3(const glm::vec3& value) { writer_.vec3(value); }
    void quat(const glm::quat& value) { writer_.quat(value); }
    void text8(std::string_view text, std::size_t /*maxBytes*/, std::size_t /*minBytes*/ = 0) { writer_.text8(text); }
    void require(bool /*holds*/, const char* /*reason*/) {}
    template <class Code> void code(Code value, Code /*first*/, Code /*last*/, const char* /*reason*/) {
        writer_.u8(static_cast<std::uint8_t>(value));
    }
    template <class Item>
    void list8(const std::vector<Item>& items, std::size_t /*minCount*/, std::size_t /*maxCount*/,
               const char* /*reason*/) {
        writer_.u8(static_cast<std::uint8_t>(items.size()));
        for (const Item& item : items) MessageWire<Item>::fields(*this, item);
    }
    void packed(PackedValues values, std::size_t /*maxCount*/) { writePacked(writer_, values); }

private:
    WireWriter& writer_;
};

}  // namespace kf::proto
