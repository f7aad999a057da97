// The figures the duel writes: the battle time of the result panel, kill
// notices, and gold and button numbers.
#include <limits>

#include <gtest/gtest.h>

#include "duel/DuelText.h"

namespace keepfall::duel {
namespace {

// Feeds fixed values straight to the duel's text functions and compares whole strings, with no
// engine or match involved, so the tests share no state and run in any order. The direction of
// rounding is what differs between them: battle time and strengths drop the fraction, so 59.99 s
// reads 00:59, whereas the reconnection countdown rounds up. Minutes are not carried into hours,
// so 3600 s reads 60:00 and 6005 s reads 100:05.
TEST(DuelText, BattleTimeReadsMinutesAndSecondsTruncated) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.0f, "00:00"},   {9.9f, "00:09"},   {59.99f, "00:59"}, {60.0f, "01:00"},
                 {75.5f, "01:15"},  {605.0f, "10:05"}, {3600.0f, "60:00"}, {6005.0f, "100:05"}};
    for (const auto& c : cases) EXPECT_EQ(battleDurationText(c.seconds), c.text) << c.seconds;
}

// Infinity and NaN have no defined conversion to an integer in C++, so they have to be caught
// before minutes and seconds are worked out.
TEST(DuelText, ABattleTimeThatIsNoTimeReadsZero) {
    EXPECT_EQ(battleDurationText(-3.0f), "00:00");
    EXPECT_EQ(battleDurationText(std::numeric_limits<float>::infinity()), "00:00");
    EXPECT_EQ(battleDurationText(std::numeric_limits<float>::quiet_NaN()), "00:00");
}

TEST(DuelText, KillNoticeUpperCasesTheWholeType) {
    EXPECT_EQ(killNoticeText("Tank"), "ENEMY TANK KILLED");
    EXPECT_EQ(killNoticeText("Heavy tank"), "ENEMY HEAVY TANK KILLED");
}

// Rounding up keeps 0 s for when the time has run out: 0.2 still reads 1 s, and a negative rest
// stays at 0.
TEST(DuelText, TheOpponentsKeptSeatCountsWholeSecondsRoundedUp) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{30.0, "Opponent reconnecting\u2026 30 s"}, {29.01, "Opponent reconnecting\u2026 30 s"},
                 {0.2, "Opponent reconnecting\u2026 1 s"},   {0.0, "Opponent reconnecting\u2026 0 s"},
                 {-0.5, "Opponent reconnecting\u2026 0 s"}};
    for (const auto& c : cases) EXPECT_EQ(opponentReconnectingText(c.seconds), c.text) << c.seconds;
}

// Seven significant digits hide float noise, so 0.1f reads 0.1, and still show 1234567 in full.
TEST(DuelText, NumbersHaveUpToSevenDigitsAndNoTrailingZeros) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{25.0f, "25"}, {12.5f, "12.5"}, {0.1f, "0.1"}, {1999.0f, "1999"}, {1234567.0f, "1234567"},
                 {2.0f / 3.0f, "0.6666667"}};
    for (const auto& c : cases) EXPECT_EQ(generalNumber(c.value), c.text) << c.value;
}

// Truncation is not flooring: -12.7 gives -12 rather than -13, and -0.5 gives 0 without a minus
// sign.
TEST(DuelText, StrengthsAreTruncatedTowardZero) {
    EXPECT_EQ(wholeNumber(3499.9f), "3499");
    EXPECT_EQ(wholeNumber(-0.5f), "0");
    EXPECT_EQ(wholeNumber(-12.7f), "-12");
}

}  // namespace
}  // namespace keepfall::duel
