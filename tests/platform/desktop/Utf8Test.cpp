#include "platform/desktop/Utf8.h"

#include <gtest/gtest.h>

namespace kf {
namespace {

TEST(Utf8, DecodesEveryLength) {
    EXPECT_EQ(decodeUtf8("Gold: 100"), U"Gold: 100");
    EXPECT_EQ(decodeUtf8("Ünïcødé €5 😀"), U"Ünïcødé €5 😀");
    EXPECT_EQ(decodeUtf8(""), U"");
}

TEST(Utf8, StopsAtABrokenSequenceKeepingWhatCameBefore) {
    EXPECT_EQ(decodeUtf8("ab\xE2\x82"), U"ab");       // cut short
    EXPECT_EQ(decodeUtf8("ab\xC3xy"), U"ab");         // continuation byte missing
    EXPECT_EQ(decodeUtf8("ok\xFFno"), U"ok");         // not a lead byte
}

}  // namespace
}  // namespace kf
