#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/ClientMessages.h"
#include "protocol/ServerMessages.h"
#include "protocol/WireReader.h"

namespace kf::proto {

template <class Message> struct MessageWire;

// Reads a message's fields in the order its MessageWire description names them,
// checking each against the limits the description gives; the first failure stays
// in the reader with its reason.
class FieldReader {
public:
    explicit FieldReader(WireReader& reader) : reader_(reader) {}

    void u8(std::uint8_t& value) { value = reader_.u8(); }
    void boolean(bool& value) { value = reader_.boolean(); }
    void u16(std::uint16_t& value) { value = reader_.u16(); }
    void i32(std::int32_t& value) { value = reader_.i32(); }
    void vec3(glm::vec3& value) { value = reader_.vec3(); }
    void quat(glm::quat& value) { value = reader_.quat(); }
    void text8(std::string_view& text, std::size_t maxBytes, std::size_t minBytes = 0) {
        text = reader_.text8(maxBytes, minBytes);
    }
    void text8(std::string& text, std::size_t maxBytes, std::size_t minBytes = 0) {
        text = std::string(reader_.text8(maxBytes, minBytes));
    }
    // A rule across fields, checked once they are read.
    void require(bool holds, const char* reason) {
        if (!holds) reader_.fail(reason);
    }
    // A one-byte code that must lie in [first, last].
    template <class Code> void code(Code& value, Code first, Code last, const char* reason) {
        const std::uint8_t raw = reader_.u8();
        if (raw < static_cast<std::uint8_t>(first) || raw > static_cast<std::uint8_t>(last)) reader_.fail(reason);
        value = static_cast<Code>(raw);
    }
    // A one-byte count in [minCount, maxCount], then that many items.
    template <class Item>
    void list8(std::vector<Item>& items, std::size_t minCount, std::size_t maxCount, const char* reason) {
        const std::size_t count = reader_.u8();
        if (count < minCount || count > maxCount) reader_.fail(reason);
        for (std::size_t i = 0; i < count && reader_.ok(); ++i) {
            Item item;
            MessageWire<Item>::fields(*this, item);
            items.push_back(std::move(item));
        }
    }
    void packed(PackedValues& values, std::size_t maxCount) { values = readPacked(reader_, maxCount); }
    void packed(std::vector<WireValue>& values, std::size_t maxCount) { values = unpack(readPacked(reader_, maxCount)); }
    // A stream tick's entries: a two-byte count, then the entries in their compact form.
    void streamEntries(std::vector<StreamEntry>& entries);
    void streamEntries(std::vector<StreamData>& entries);

private:
    template <class Entry, class Keep> void readStreamEntries(std::vector<Entry>& entries, Keep&& keep);

    WireReader& reader_;
};

}  // namespace kf::proto
