#include <algorithm>

#include <gtest/gtest.h>

#include "platform/net/RateTimer.h"

namespace kf::net {
namespace {

constexpr std::int64_t kFrameMicros = 16'667;  // 60 frames a second, as the engine rounds them

// Over ten minutes of frames the timer fires as often as the elapsed time asks,
// never leaving more than its interval between two firings.
TEST(RateTimer, KeepsItsRateOverALongGameWithoutDrifting) {
    struct Case {
        int rate;
        int framesApart;
    };
    for (const Case c : {Case{30, 2}, Case{3, 20}, Case{60, 1}, Case{10, 6}}) {
        SCOPED_TRACE(c.rate);
        RateTimer timer(c.rate);
        const int frames = 60 * 600;
        int fired = 0;
        int sinceLast = 0;
        int longestGap = 0;
        for (int frame = 0; frame < frames; ++frame) {
            ++sinceLast;
            if (!timer.advance(kFrameMicros)) continue;
            ++fired;
            longestGap = std::max(longestGap, sinceLast);
            sinceLast = 0;
        }
        const std::int64_t intervalMicros = (1'000'000 + c.rate / 2) / c.rate;
        EXPECT_EQ(fired, frames * kFrameMicros / intervalMicros);
        EXPECT_EQ(longestGap, c.framesApart);
    }
}

TEST(RateTimer, ALongFrameFiresOnceAndANewRateStartsAFreshInterval) {
    RateTimer timer(30);
    EXPECT_TRUE(timer.advance(1'000'000));
    EXPECT_FALSE(timer.advance(kFrameMicros));
    EXPECT_TRUE(timer.advance(kFrameMicros));
    timer.advance(kFrameMicros);
    timer.setRate(3);
    int frames = 1;
    while (!timer.advance(kFrameMicros)) ++frames;
    EXPECT_EQ(frames, 20);
}

}  // namespace
}  // namespace kf::net
