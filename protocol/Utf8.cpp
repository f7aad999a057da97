#include "protocol/Utf8.h"

#include <cstdint>

namespace kf::proto {

namespace {

// Length of the character starting at text[i], or 0 when it is malformed.
std::size_t characterLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t low = 0;
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; low = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; low = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; low = 0x10000; }
    else return 0;
    if (i + length > text.size()) return 0;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < low || code > 0x10FFFF || surrogate) return 0;
    return length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = characterLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = characterLength(text, end);
        if (length == 0 || end + length > maxBytes) break;
        end += length;
    }
    return text.substr(0, end);
}

}  // namespace kf::proto
