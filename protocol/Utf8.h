#pragma once
#include <cstddef>
#include <string_view>

namespace kf::proto {

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

// The longest prefix of valid UTF-8 text that fits maxBytes without splitting a character.
std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace kf::proto
