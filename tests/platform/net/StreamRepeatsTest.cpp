// Repeats of unchanged stream values, from the sender's choice to the receiver's
// filling in and its acknowledgement, over seeded losses and reordering (the
// network in between only relays).
#include <random>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/net/ReceivedStream.h"
#include "platform/net/SentStream.h"
#include "platform/net/StreamAcks.h"
#include "tests/protocol/support/StreamValueChecks.h"

namespace kf::net {
namespace {

using proto::test::differenceFrom;

constexpr NetworkId kUnit = 1'000'007;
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

struct Sent {
    std::uint16_t tick = 0;
    std::optional<std::uint16_t> base;
    std::vector<WireValue> written;
    proto::CompactBuffer wire;
};

// A sender and a receiver as two clients hold them, joined by a line that loses,
// delays and reorders packets and acknowledgements alike, seeded.
class Line {
public:
    explicit Line(std::uint32_t seed) : rng_(seed) {}

    // One tick: written, maybe lost, maybe held back a tick or two; what arrives is read and acknowledged.
    void tick(const std::vector<WireValue>& written, double loss) {
        ++tick_;
        const std::optional<std::uint16_t> base = acks_.baseFor(tick_);
        std::vector<proto::CompactValue> values = proto::compactValues(written);
        sent_.markRepeats(tick_, base, written, values);
        acks_.sent(tick_, 0, {kUnit});
        inFlight_.push_back({std::uniform_int_distribution<int>(0, 2)(rng_), Sent{tick_, base, written, proto::compactAll(values)}});
        if (chance(loss)) inFlight_.pop_back();
        for (auto& [delay, packet] : inFlight_) --delay;
        // Arrivals in the order their delays run out: a later tick may overtake an earlier one.
        std::stable_sort(inFlight_.begin(), inFlight_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        while (!inFlight_.empty() && inFlight_.front().first < 0) {
            arrive(inFlight_.front().second, loss);
            inFlight_.erase(inFlight_.begin());
        }
    }

    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    struct Read {
        std::uint16_t tick;
        std::vector<WireValue> written;
        std::vector<WireValue> read;
    };
    std::vector<Read> reads;
    int unreadable = 0;  // packets newer than any read that could not be read
    std::uint16_t now() const { return tick_; }

private:
    void arrive(const Sent& packet, double loss) {
        const bool newest = reads.empty() || static_cast<std::int16_t>(packet.tick - reads.back().tick) > 0;
        const auto values = received_.take(packet.tick, packet.base, proto::unpackCompact(packet.wire.view()));
        if (!values) {
            if (newest) ++unreadable;
            return;
        }
        reads.push_back({packet.tick, packet.written, *values});
        if (chance(loss)) return;  // the acknowledgement lost
        for (const NetworkId id : acks_.acknowledge(packet.tick, 0)) {
            if (id == kUnit) sent_.acknowledge(packet.tick);
        }
    }

    std::mt19937 rng_;
    std::uint16_t tick_ = 65'536 - 150;  // crossing the wrap of the 16-bit tick number on the way
    SentStream sent_;
    StreamAcks acks_;
    ReceivedStream received_;
    std::vector<std::pair<int, Sent>> inFlight_;
};

TEST(StreamRepeats, EveryTickThatArrivesIsReadAsWrittenThroughLossAndReordering) {
    for (const double loss : {0.0, 0.05, 0.2, 0.5}) {
        for (std::uint32_t round = 0; round < 10; ++round) {
            SCOPED_TRACE("loss " + std::to_string(loss) + ", round " + std::to_string(round));
            ChangingUnit unit(round);
            Line line(round + 100);
            for (int i = 0; i < 300; ++i) line.tick(unit.next(), loss);
            std::uint16_t newest = 0;
            for (const auto& r : line.reads) {
                ASSERT_EQ(differenceFrom(r.read, r.written), "") << "tick " << r.tick;
                // Never an older tick after a newer one: no old value shown as new.
                if (&r != &line.reads.front()) {
                    ASSERT_GT(static_cast<std::int16_t>(r.tick - newest), 0);
                }
                newest = r.tick;
            }
            // Only late packets (overtaken by a newer tick) go unread: any other always finds
            // the tick its repeats name, however many were lost before it.
            EXPECT_EQ(line.unreadable, 0);
            EXPECT_GE(line.reads.size(), static_cast<std::size_t>(300 * (1.0 - loss) * 0.5));
        }
    }
}

TEST(StreamRepeats, AValueRepeatsOnlyWhatTheReceiverAcknowledgedAndGoesWholeWhenNothingIs) {
    SentStream sent;
    const std::vector<WireValue> same{5.5f, glm::vec3(1, 2, 3), true};
    const auto forms = [&](std::uint16_t tick, std::optional<std::uint16_t> base) {
        std::vector<proto::CompactValue> values = proto::compactValues(same);
        sent.markRepeats(tick, base, same, values);
        return values;
    };
    EXPECT_NE(forms(1, std::nullopt)[0].form, proto::StreamForm::Repeat) << "no base";
    EXPECT_NE(forms(2, 1)[0].form, proto::StreamForm::Repeat) << "tick 1 not acknowledged";
    sent.acknowledge(2);
    const auto repeated = forms(3, 2);
    EXPECT_EQ(repeated[0].form, proto::StreamForm::Repeat);
    EXPECT_EQ(repeated[1].form, proto::StreamForm::Repeat);
    EXPECT_NE(repeated[2].form, proto::StreamForm::Repeat) << "a bool has nothing to save";
    // A receiver that joins or comes back holds nothing.
    sent.forgetAcknowledgements();
    EXPECT_NE(forms(4, 2)[0].form, proto::StreamForm::Repeat);
    // A base further back than the ticks kept is not used.
    sent.acknowledge(4);
    EXPECT_EQ(forms(5, 4)[0].form, proto::StreamForm::Repeat);
    EXPECT_NE(forms(static_cast<std::uint16_t>(4 + SentStream::kTicksKept), 4)[0].form, proto::StreamForm::Repeat);
}

TEST(StreamRepeats, ARepeatIsFilledOnlyFromTheTickItNamesWhenThatTickWasRead) {
    const auto repeatOfFloat = std::vector<proto::StreamValue>{{WireType::Float, std::nullopt}};
    struct Case {
        const char* name;
        std::optional<std::uint16_t> wholeAt;  // when the receiver got the value whole
        WireValue whole;
        std::uint16_t repeatAt;
        std::optional<std::uint16_t> base;
        bool filled;
    };
    const std::vector<Case> cases = {
        {"the tick before", 10, 3.5f, 11, 10, true},
        {"five ticks before", 10, 3.5f, 15, 10, true},
        {"another tick than the one read", 10, 3.5f, 12, 11, false},
        {"no base", 10, 3.5f, 11, std::nullopt, false},
        {"past the ticks kept", 10, 3.5f, 10 + SentStream::kTicksKept, 10, false},
        {"the same tick again", 10, 3.5f, 10, 10, false},
        {"an older tick", 10, 3.5f, 9, 8, false},
        {"across the wrap", 65'535, 3.5f, 1, 65'535, true},
        {"another type", 10, std::int32_t{3}, 11, 10, false},
        {"nothing received yet", std::nullopt, 3.5f, 11, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReceivedStream received;
        if (c.wholeAt) {
            ASSERT_TRUE(received.take(*c.wholeAt, std::nullopt,
                                      std::vector<proto::StreamValue>{{proto::wireTypeOf(c.whole), c.whole}}));
        }
        const auto filled = received.take(c.repeatAt, c.base, repeatOfFloat);
        EXPECT_EQ(filled.has_value(), c.filled);
        if (filled) {
            EXPECT_EQ(*filled, std::vector<WireValue>{3.5f});
        }
    }
}

}  // namespace
}  // namespace kf::net
