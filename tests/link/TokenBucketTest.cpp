// The send and receive budgets' bucket: full at first, refilled by the clock up to
// its cap and never past it, and never by a clock that steps back.
#include <cstdint>

#include <gtest/gtest.h>

#include "link/TokenBucket.h"

namespace kf::link {
namespace {

// Rates and amounts here are exact in binary, so an edge falls on its millisecond.
constexpr double kRate = 500.0;  // a token every 2 ms
constexpr double kCap = 10.0;
constexpr std::uint64_t kStart = 1'000;

// Takes single tokens at `nowMs` until one is refused; how many were taken.
int drain(TokenBucket& bucket, std::uint64_t nowMs) {
    int taken = 0;
    while (bucket.take(1.0, nowMs)) ++taken;
    return taken;
}

TEST(TokenBucket, StartsFullAndABurstTakesExactlyTheCap) {
    TokenBucket bucket(kRate, kCap, kStart);
    EXPECT_EQ(drain(bucket, kStart), 10);
    EXPECT_FALSE(bucket.take(0.5, kStart)) << "an empty bucket lent a part";
}

TEST(TokenBucket, RefillsAtItsRateToTheMillisecond) {
    TokenBucket bucket(kRate, kCap, kStart);
    drain(bucket, kStart);
    EXPECT_FALSE(bucket.take(1.0, kStart + 1)) << "half a token is not one";
    EXPECT_TRUE(bucket.take(1.0, kStart + 2));
    EXPECT_FALSE(bucket.take(1.0, kStart + 2));
    // What refills in small steps adds up as in one: looks every millisecond lose nothing.
    int taken = 0;
    for (std::uint64_t ms = 3; ms <= 202; ++ms) taken += drain(bucket, kStart + ms);
    EXPECT_EQ(taken, 100);
}

TEST(TokenBucket, ALongIdleFillsItOnlyToTheCap) {
    TokenBucket bucket(kRate, kCap, kStart);
    drain(bucket, kStart);
    EXPECT_EQ(drain(bucket, kStart + 3'600'000), 10);
    EXPECT_FALSE(bucket.take(kCap + 1.0, kStart + 7'200'000)) << "more than the cap never fits";
    EXPECT_TRUE(bucket.take(kCap, kStart + 7'200'000));
}

TEST(TokenBucket, ARefusedTakeTakesNothing) {
    TokenBucket bucket(kRate, kCap, kStart);
    ASSERT_TRUE(bucket.take(7.0, kStart));
    EXPECT_FALSE(bucket.take(4.0, kStart));
    EXPECT_TRUE(bucket.take(3.0, kStart)) << "the refused take spent some";
    EXPECT_FALSE(bucket.take(1.0, kStart));
}

// A clock read on another thread or another host may be a little behind the last
// one: it refills nothing, and the refill after it counts from the latest time seen
// (an unsigned step back would look like ages and fill the bucket).
TEST(TokenBucket, AClockThatStepsBackRefillsNothing) {
    TokenBucket bucket(kRate, kCap, kStart);
    drain(bucket, kStart + 100);
    EXPECT_FALSE(bucket.take(1.0, kStart));
    EXPECT_FALSE(bucket.take(1.0, 0));
    EXPECT_FALSE(bucket.take(1.0, kStart + 101));
    EXPECT_TRUE(bucket.take(1.0, kStart + 102));
    EXPECT_FALSE(bucket.take(1.0, kStart + 102));
}

}  // namespace
}  // namespace kf::link
