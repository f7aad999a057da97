#pragma once
#include <string>
#include <vector>

namespace kf::test {

// One table of byte sequences for every reader and writer of text. Readers of
// program input (room messages, console lines) refuse what is not well-formed;
// readers that show text to a player put U+FFFD in place of each broken sequence
// (the longest start that could have been well-formed, else one byte).
struct Utf8Case {
    const char* name;
    std::string bytes;
    bool wellFormed;       // a room message's text and a console line take it
    const char* console;   // the console's error for the line, or null when it takes it
    std::u32string shown;  // the code points the desktop text path gives
    std::string typed;     // an input field's text once those code points are typed into it
};

inline const std::vector<Utf8Case>& utf8Cases() {
    using namespace std::string_literals;
    static const char* const kNotUtf8 = "the line is not valid UTF-8";
    static const std::vector<Utf8Case> cases = {
        {"valid multi-byte", "G\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80", true, nullptr, U"Gü € 😀", "Gü € 😀"},
        {"the last code point", "\xF4\x8F\xBF\xBF", true, nullptr, U"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"overlong '/' in two bytes", "\xC0\xAF", false, kNotUtf8, U"\uFFFD\uFFFD", "\uFFFD\uFFFD"},
        {"overlong '/' in three bytes", "\xE0\x80\xAF", false, kNotUtf8, U"\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD"},
        {"overlong euro in four bytes", "\xF0\x82\x82\xAC", false, kNotUtf8, U"\uFFFD\uFFFD\uFFFD\uFFFD",
         "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"surrogate U+D800", "a\xED\xA0\x80", false, kNotUtf8, U"a\uFFFD\uFFFD\uFFFD", "a\uFFFD\uFFFD\uFFFD"},
        {"truncated at the end", "a\xE2\x82", false, kNotUtf8, U"a\uFFFD", "a\uFFFD"},
        {"truncated before more text", "\xF0\x9F\x98x", false, kNotUtf8, U"\uFFFDx", "\uFFFDx"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, kNotUtf8, U"\uFFFD\uFFFD\uFFFD\uFFFD",
         "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"no lead byte at all", "\xF5\x80 \xFF", false, kNotUtf8, U"\uFFFD\uFFFD \uFFFD", "\uFFFD\uFFFD \uFFFD"},
        // U+0000 is well-formed; the console refuses it (its errors are C strings), a field takes no control character.
        {"NUL", "a\0b"s, true, "the line holds a NUL byte", U"a\0b"s, "ab"},
    };
    return cases;
}

}  // namespace kf::test
