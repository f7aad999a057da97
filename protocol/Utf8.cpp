/*
 * Checks, cuts, decodes, repairs and encodes UTF-8 text. Validation, truncation and decoding share
 * one step, sequenceAt, which reads a character or measures a broken start, so they agree on where
 * sequences end. The character counting and trimming at the end of the file look only for
 * continuation bytes and so rely on well-formed input.
 */
#include "protocol/Utf8.h"

#include <cstdint>

namespace kf::proto {

namespace {

struct Sequence {
    char32_t character = 0;
    std::size_t length = 1;  // bytes read: the whole character, or the broken start to skip
    bool valid = false;
};

bool continuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The character at text[i]. The lead byte bounds the second byte so that no
// overlong form, surrogate or value past U+10FFFF gets through.
Sequence sequenceAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t trailing = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) trailing = 1;
    else if (lead == 0xE0) { trailing = 2; low = 0xA0; }
    else if (lead == 0xED) { trailing = 2; high = 0x9F; }
    else if (lead >= 0xE1 && lead <= 0xEF) trailing = 2;
    else if (lead == 0xF0) { trailing = 3; low = 0x90; }
    else if (lead == 0xF4) { trailing = 3; high = 0x8F; }
    else if (lead >= 0xF1 && lead <= 0xF3) trailing = 3;
    else return {};
    // Keeps the lead byte's payload bits: five with one trailing byte (mask 0x1F), four with two
    // (0x0F), three with three (0x07).
    char32_t character = lead & (0x3F >> trailing);
    for (std::size_t k = 1; k <= trailing; ++k) {
        if (i + k >= text.size()) return {0, k, false};
        const std::uint8_t next = byte(i + k);
        const bool fits = k == 1 ? next >= low && next <= high : continuation(next);
        // The byte that does not fit is left out of the length, so it is read again as a start of
        // its own: E2 82 41 skips two bytes, then yields 'A'.
        if (!fits) return {0, k, false};
        character = (character << 6) | (next & 0x3F);
    }
    return {character, trailing + 1, true};
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = sequenceAt(text, i);
        if (!s.valid) return false;
        i += s.length;
    }
    return true;
}

std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const Sequence s = sequenceAt(text, end);
        // Stops at a broken sequence as well as at the limit. "aé" takes 3 bytes, so a limit of 2
        // leaves "a".
        if (!s.valid || end + s.length > maxBytes) break;
        end += s.length;
    }
    return text.substr(0, end);
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = sequenceAt(text, i);
        out.push_back(s.valid ? s.character : kReplacementCharacter);
        // The length is at least 1 even for a broken sequence, so the loop always moves on.
        i += s.length;
    }
    return out;
}

std::string replaceInvalidUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string out;
    // U+FFFD takes three bytes and may replace a single one, so the result can outgrow the input;
    // the extra 8 only spares some reallocations.
    out.reserve(text.size() + 8);
    for (const char32_t c : decodeUtf8(text)) appendUtf8(out, c);
    return out;
}

bool appendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        // U+00E9 splits into 3 and 0x29, giving C3 A9. The longer forms likewise put six bits in
        // each trailing byte.
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
    return true;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    // Each character has exactly one byte that is not a continuation byte, so counting those
    // counts characters.
    for (const char c : text) count += continuation(static_cast<std::uint8_t>(c)) ? 0 : 1;
    return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuation(static_cast<std::uint8_t>(text[i]))) continue;
        // The cut falls before the lead byte of the character numbered `count` from 0: two
        // characters of "aéb" are its first 3 bytes. A count of 0 gives an empty view, and a
        // shorter text comes back whole.
        if (seen++ == count) return text.substr(0, i);
    }
    return text;
}

std::string_view withoutLastCharacter(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && continuation(static_cast<std::uint8_t>(text[end - 1]))) --end;
    // The loop has stopped just after the last character's lead byte, which goes too. Empty text
    // stays empty.
    return text.substr(0, end > 0 ? end - 1 : 0);
}

}  // namespace kf::proto
