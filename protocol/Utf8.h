#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kf::proto {

// The one judge of UTF-8 text in the game and the room service. Well-formed
// means no overlong forms, no surrogates (U+D800..U+DFFF), nothing past
// U+10FFFF and no sequence cut short; U+0000 is well-formed (callers that
// cannot carry it refuse it themselves). What reads bytes for a program
// (messages, console lines) refuses text that is not well-formed; what shows
// text to a player puts U+FFFD in place of each broken sequence, so the fault
// is seen and nothing broken passes on.

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// True when text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// The longest prefix of valid UTF-8 text that fits maxBytes without splitting a character.
std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes);

// The code points of text, with U+FFFD for each broken sequence (the longest
// start of a sequence that could still have been well-formed, else one byte).
std::u32string decodeUtf8(std::string_view text);

// Text with U+FFFD for each broken sequence, as decodeUtf8 finds them.
std::string replaceInvalidUtf8(std::string_view text);

// Appends the character's UTF-8 form; false, and nothing appended, for a
// surrogate or a value past U+10FFFF, which have none.
bool appendUtf8(std::string& out, char32_t character);

// The number of characters in well-formed text.
std::size_t characterCount(std::string_view text);

// The first `count` characters of well-formed text.
std::string_view firstCharacters(std::string_view text, std::size_t count);

// Well-formed text without its last character.
std::string_view withoutLastCharacter(std::string_view text);

}  // namespace kf::proto
