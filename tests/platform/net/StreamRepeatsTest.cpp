// Repeats of unchanged stream values, from the sender's choice to the receiver's
// filling in, over seeded packet losses (the network in between only relays).
#include <random>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/net/ReceivedStream.h"
#include "platform/net/SentStream.h"
#include "tests/protocol/support/StreamValueChecks.h"

namespace kf::net {
namespace {

using proto::test::differenceFrom;

constexpr NetworkId kUnit = 1'000'007;
constexpr int kRefresh = SentStream::kTicksPerRefresh;

// A unit's values that each change now and then, so that repeats come and go.
class ChangingUnit {
public:
    explicit ChangingUnit(std::uint32_t seed) : rng_(seed) {}

    std::vector<WireValue> next() {
        if (chance(0.3)) health_ -= 0.7f;
        if (chance(0.5)) position_.x += 0.35f;
        if (chance(0.1)) yaw_ += 0.2f;
        if (chance(0.1)) attacking_ = !attacking_;
        return {health_, position_, glm::angleAxis(yaw_, glm::vec3(0, 1, 0)), attacking_};
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

private:
    std::mt19937 rng_;
    float health_ = 250.0f;
    glm::vec3 position_{-30.0f, 0.1f, 4.0f};
    float yaw_ = 1.0f;
    bool attacking_ = false;
};

struct Tick {
    std::vector<WireValue> written;
    bool lost = false;
    std::optional<std::vector<WireValue>> read;
};

// Sends a tick's values as a client does, loses it or hands it to the receiver.
std::vector<Tick> play(ChangingUnit& unit, const std::vector<bool>& lost, std::uint16_t firstTick) {
    SentStream sent;
    ReceivedStream received;
    std::vector<Tick> ticks;
    for (std::size_t i = 0; i < lost.size(); ++i) {
        const auto tick = static_cast<std::uint16_t>(firstTick + i);
        Tick t{unit.next(), lost[i], std::nullopt};
        std::vector<proto::CompactValue> values = proto::compactValues(t.written);
        sent.markRepeats(tick, kUnit, values);
        const proto::CompactBuffer onTheWire = proto::compactAll(values);
        if (!t.lost) t.read = received.take(tick, proto::unpackCompact(onTheWire.view()));
        ticks.push_back(std::move(t));
    }
    return ticks;
}

TEST(StreamRepeats, WhatIsReadIsWhatWasWrittenThatTickAndALostPacketHoldsBackNoneAfterIt) {
    std::mt19937 losses(99);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChangingUnit unit(static_cast<std::uint32_t>(round));
        // Lost alone, most of the time; now and then two or three in a row.
        std::vector<bool> lost(300, false);
        for (std::size_t i = 10; i + 3 < lost.size(); i += 3 + losses() % 10) {
            const std::size_t run = losses() % 4 == 0 ? 2 + losses() % 2 : 1;
            for (std::size_t k = 0; k < run; ++k) lost[i + k] = true;
        }
        // Crossing the wrap of the 16-bit tick number on the way.
        const auto ticks = play(unit, lost, static_cast<std::uint16_t>(65'536 - 150));
        std::size_t arrivedInARow = 0;
        bool readInThisRow = false;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const Tick& t = ticks[i];
            if (t.read) {
                ASSERT_EQ(differenceFrom(*t.read, t.written), "") << "tick " << i;
            }
            if (t.lost) {
                arrivedInARow = 0;
                readInThisRow = false;
                continue;
            }
            // A receiver that read either of the two ticks before reads this one:
            // a packet lost alone holds nothing back.
            const bool current = (i >= 1 && ticks[i - 1].read) || (i >= 2 && ticks[i - 2].read);
            if (current || i == 0) {
                ASSERT_TRUE(t.read) << "tick " << i;
            }
            // After longer losses, reading starts again within a refresh.
            readInThisRow = readInThisRow || t.read;
            ++arrivedInARow;
            if (arrivedInARow == static_cast<std::size_t>(kRefresh)) {
                ASSERT_TRUE(readInThisRow) << "tick " << i;
            }
        }
    }
}

TEST(StreamRepeats, OnlyValuesUnchangedForThreeTicksRepeatAndEveryFourthTickSendsThemAllWhole) {
    SentStream sent;
    const std::vector<WireValue> same{5.5f, glm::vec3(1, 2, 3), true};
    int wholeTicks = 0;
    for (std::uint16_t tick = 1; tick <= 3 + 4 * kRefresh; ++tick) {
        std::vector<proto::CompactValue> values = proto::compactValues(same);
        sent.markRepeats(tick, kUnit, values);
        const bool repeated = values[0].form == proto::StreamForm::Repeat;
        EXPECT_EQ(values[1].form == proto::StreamForm::Repeat, repeated) << "tick " << tick;
        EXPECT_NE(values[2].form, proto::StreamForm::Repeat) << "a bool has nothing to save";
        if (tick <= 2) {
            EXPECT_FALSE(repeated) << "tick " << tick;
        }
        if (tick > 2 && !repeated) ++wholeTicks;
    }
    EXPECT_EQ(wholeTicks, 4);

    // A tick not sent (nothing written, or refused) starts the count again.
    sent.forget();
    std::vector<proto::CompactValue> values = proto::compactValues(same);
    sent.markRepeats(100, kUnit, values);
    EXPECT_NE(values[0].form, proto::StreamForm::Repeat);
}

TEST(StreamRepeats, ARepeatIsNotFilledFromATickTooOldFromAnotherTypeOrFromNothing) {
    const auto repeatOfFloat = std::vector<proto::StreamValue>{{WireType::Float, std::nullopt}};
    struct Case {
        const char* name;
        std::optional<std::uint16_t> wholeAt;  // when the receiver got the value whole
        WireValue whole;
        std::uint16_t repeatAt;
        bool filled;
    };
    const std::vector<Case> cases = {
        {"the tick before", 10, 3.5f, 11, true},
        {"two ticks before", 10, 3.5f, 12, true},
        {"three ticks before", 10, 3.5f, 13, false},
        {"the same tick", 10, 3.5f, 10, false},
        {"a later tick", 10, 3.5f, 9, false},
        {"across the wrap", 65'535, 3.5f, 1, true},
        {"another type", 10, std::int32_t{3}, 11, false},
        {"nothing received yet", std::nullopt, 3.5f, 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReceivedStream received;
        if (c.wholeAt) {
            ASSERT_TRUE(received.take(*c.wholeAt, std::vector<proto::StreamValue>{{proto::wireTypeOf(c.whole), c.whole}}));
        }
        const auto filled = received.take(c.repeatAt, repeatOfFloat);
        EXPECT_EQ(filled.has_value(), c.filled);
        if (filled) {
            EXPECT_EQ(*filled, std::vector<WireValue>{3.5f});
        }
    }
}

}  // namespace
}  // namespace kf::net
