// A peer's message and byte rates: a player's pace always passes, a burst up to
// the limits passes, a flood is dropped and then cut off, and a peer that was over
// for a moment is forgiven with time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/core/room/FloodGuard.h"

namespace kf::server {
namespace {

constexpr std::uint64_t kStart = 5'000;

// Small limits, whose refills come to whole tokens at every step here: 16 messages a
// second (a burst of 32), 4 KiB a second (a burst of 8 KiB), cut off after 8 drops,
// one forgiven every half second.
RateLimits smallLimits() {
    RateLimits limits;
    limits.messagesPerSecond = 16.0;
    limits.messageBurst = 32.0;
    limits.bytesPerSecond = 4096.0;
    limits.byteBurst = 8192.0;
    limits.floodTolerance = 8.0;
    limits.floodForgivenessPerSecond = 2.0;
    return limits;
}

// The admissions of `count` messages of `bytes` each at `nowMs`.
std::vector<Admission> send(FloodGuard& guard, int count, std::size_t bytes, std::uint64_t nowMs) {
    std::vector<Admission> admitted;
    for (int i = 0; i < count; ++i) admitted.push_back(guard.admit(bytes, nowMs));
    return admitted;
}

std::vector<Admission> repeated(std::size_t count, Admission admission) { return std::vector<Admission>(count, admission); }

std::vector<Admission> joined(std::vector<Admission> a, const std::vector<Admission>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The game's own limits against a duel player's pace (about 35 messages and a few
// kilobytes a second, sent in bursts of a frame's worth) for ten minutes.
TEST(FloodGuard, APlayersPaceAlwaysPassesTheGamesLimits) {
    FloodGuard guard(RateLimits{}, kStart);
    for (std::uint64_t frame = 0; frame < 10 * 60 * 20; ++frame) {
        const std::uint64_t now = kStart + frame * 50;
        const int messages = frame % 20 == 0 ? 40 : 2;  // a second's burst now and then
        for (const Admission a : send(guard, messages, 300, now)) ASSERT_EQ(a, Admission::Accept) << "frame " << frame;
    }
}

TEST(FloodGuard, AFloodIsDroppedPastTheBurstAndCutOffPastTheTolerance) {
    struct Case {
        const char* what;
        std::size_t bytes;
        std::size_t accepted;  // at once, from a fresh guard
    };
    const std::vector<Case> cases = {
        {"small messages: the message burst", 16, 32},
        {"large messages: the byte burst", 1024, 8},
        {"a message larger than the byte burst passes never", 8193, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FloodGuard guard(smallLimits(), kStart);
        const auto admitted = send(guard, static_cast<int>(c.accepted) + 10, c.bytes, kStart);
        EXPECT_EQ(admitted, joined(joined(repeated(c.accepted, Admission::Accept), repeated(8, Admission::Drop)),
                                   repeated(2, Admission::Disconnect)));
    }
}

TEST(FloodGuard, ThePeerIsBackToItsRateOnceTheFloodStops) {
    FloodGuard guard(smallLimits(), kStart);
    ASSERT_EQ(send(guard, 32 + 6, 16, kStart), joined(repeated(32, Admission::Accept), repeated(6, Admission::Drop)));
    // A second later: a second's messages pass again, and the next are dropped, not cut off.
    EXPECT_EQ(send(guard, 16 + 2, 16, kStart + 1'000),
              joined(repeated(16, Admission::Accept), repeated(2, Admission::Drop)));
}

// Drops forgiven at their rate: a peer over its limit now and then is never cut off,
// one over it more often than it is forgiven is.
TEST(FloodGuard, DropsAreForgivenAtTheirRateAndOnlyAPersistentFloodIsCutOff) {
    struct Case {
        const char* what;
        std::uint64_t everyMs;  // one message over the limit this often, after the burst
        bool cutOff;
    };
    for (const Case& c : {Case{"over once a second", 1'000, false}, Case{"over twice a second", 500, false},
                          Case{"over four times a second", 250, true}}) {
        SCOPED_TRACE(c.what);
        FloodGuard guard(smallLimits(), kStart);
        ASSERT_EQ(send(guard, 32, 16, kStart), repeated(32, Admission::Accept));
        bool cut = false;
        for (std::uint64_t now = kStart; now < kStart + 60'000 && !cut; now += c.everyMs) {
            // Every message its rate has refilled since, then one more.
            const auto refilled = static_cast<int>(c.everyMs * 16 / 1'000);
            const auto admitted = send(guard, now == kStart ? 1 : refilled + 1, 16, now);
            for (std::size_t i = 0; i + 1 < admitted.size(); ++i) ASSERT_EQ(admitted[i], Admission::Accept);
            cut = admitted.back() == Admission::Disconnect;
        }
        EXPECT_EQ(cut, c.cutOff);
    }
}

}  // namespace
}  // namespace kf::server
