/*
 * Checks that the UTF-8 functions agree with each other and with WireReader about which bytes are
 * well formed. Shared cases cover good and bad sequences, a loop covers the whole code point
 * range, and a mixed text covers counting and cutting.
 */
#include "protocol/Utf8.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/WireReader.h"
#include "tests/support/Utf8Cases.h"

namespace kf::proto {
namespace {

std::string encoded(const std::u32string& characters) {
    std::string out;
    for (const char32_t c : characters) EXPECT_TRUE(appendUtf8(out, c));
    return out;
}

TEST(Utf8, EachSequenceIsJudgedOnceTheSameWayForMessagesAndForShowing) {
    for (const auto& c : test::utf8Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidUtf8(c.bytes), c.wellFormed);
        EXPECT_EQ(decodeUtf8(c.bytes), c.shown);
        EXPECT_EQ(replaceInvalidUtf8(c.bytes), encoded(c.shown));
        EXPECT_TRUE(isValidUtf8(replaceInvalidUtf8(c.bytes)));

        // Text on the wire is a length byte followed by its bytes. A case must stay within the 64
        // passed to text8, or the reader would refuse it for its length.
        std::vector<std::uint8_t> message{static_cast<std::uint8_t>(c.bytes.size())};
        message.insert(message.end(), c.bytes.begin(), c.bytes.end());
        WireReader reader(message);
        const std::string_view text = reader.text8(64);
        EXPECT_EQ(reader.ok(), c.wellFormed) << reader.error();
        if (c.wellFormed) EXPECT_EQ(text, c.bytes);
        else EXPECT_STREQ(reader.error(), "text is not UTF-8");
    }
}

TEST(Utf8, EveryCodePointRoundTripsAndThoseWithNoFormAreRefused) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        std::string out;
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        ASSERT_EQ(appendUtf8(out, c), !surrogate) << std::uint32_t(c);
        if (surrogate) {
            ASSERT_TRUE(out.empty());
            continue;
        }
        // The count constructor makes a one-character string even for code point 0.
        ASSERT_EQ(decodeUtf8(out), std::u32string(1, c)) << std::uint32_t(c);
        ASSERT_EQ(characterCount(out), 1u);
    }
    std::string out = "x";
    EXPECT_FALSE(appendUtf8(out, 0x110000));
    EXPECT_FALSE(appendUtf8(out, 0xFFFFFFFF));
    EXPECT_EQ(out, "x");
}

TEST(Utf8, CharactersAreCountedCutAndTakenOffWhole) {
    const std::string text = "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";  // a ü € 😀
    EXPECT_EQ(characterCount(text), 4u);
    EXPECT_EQ(firstCharacters(text, 2), "a\xC3\xBC");
    EXPECT_EQ(firstCharacters(text, 9), text);
    EXPECT_EQ(withoutLastCharacter(text), "a\xC3\xBC\xE2\x82\xAC");
    EXPECT_EQ(withoutLastCharacter("a"), "");
    EXPECT_EQ(withoutLastCharacter(""), "");
    // The characters end at bytes 1, 3, 6 and 10, so a limit of 5 falls inside the third and the
    // cut moves back to 3.
    EXPECT_EQ(truncateUtf8(text, 5), "a\xC3\xBC");
    EXPECT_EQ(truncateUtf8("ab\xE2\x82", 10), "ab");
}

}  // namespace
}  // namespace kf::proto
