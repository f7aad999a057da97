// State streams between two games over the loopback, with stream packets lost
// on the way to the receiver: what it reads is what was written, unchanged values
// travel as repeats, and a tick of many objects fits datagrams one message each.
#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

#include "platform/localserver/LoopbackHub.h"
#include "protocol/ProtocolLimits.h"
#include "tests/platform/net/support/LossyTransport.h"
#include "tests/platform/net/support/TestWorld.h"
#include "tests/protocol/support/StreamValueChecks.h"

namespace kf::net::test {
namespace {

using proto::test::differenceFrom;

// One second holds 60 frames and 3 ticks, so a tick falls every 60 / 3 = 20 frames. It has to
// agree with the stream rate that seat() sets.
constexpr int kFramesPerTick = 20;  // 3 stream ticks a second at 60 frames

// A probe's stream over a game's ticks: a tick count, and values that each stay
// put for a few ticks before they change.
std::vector<WireValue> scripted(int tick) {
    // The values depend on the tick alone, so a reader can rebuild what was written from the count
    // it received. The changes fall on different ticks: health at 6 and 10, rotation at 7,
    // position at 8 and 12, the flag at 9. Tick 7 gives health 90.5, position (1, 0, 2), the
    // turned rotation and false.
    const float health = tick < 6 ? 100.0f : tick < 10 ? 90.5f : 80.25f;
    const glm::vec3 position = tick < 8 ? glm::vec3(1, 0, 2) : tick < 12 ? glm::vec3(1.5f, 0, 2) : glm::vec3(2, 0.25f, 2);
    const glm::quat rotation = tick < 7 ? glm::quat(1, 0, 0, 0) : glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    return {tick, health, position, rotation, tick >= 9};
}

// A master that writes streams and a client that reads them, over one hub. Only the client's
// transport is wrapped in the lossy one, so losses strike what travels to the reader. It is a
// plain class and not a fixture because several tests build a fresh pair for each case of a loop.
// Call seat() before anything else, then probe(), then set the master object's stream and run
// ticks().
class StreamDuel {
public:
    StreamDuel() {
        auto lossy = std::make_unique<LossyTransport>(hub_.makeTransport());
        // The raw pointer is taken before ownership moves into the client, which keeps the
        // transport from then on. It can be used only while client_ lives.
        lossy_ = lossy.get();
        client_ = std::make_unique<TestPlayer>(std::make_unique<NetworkClient>(std::move(lossy)));
    }

    void seat() {
        const ConnectionSettings settings{"127.0.0.1", 1, kAppId, "test"};
        master_.client->connect(settings, kGameVersion);
        client_->client->connect(settings, kGameVersion);
        ASSERT_TRUE(runUntil([&] { return master_.client->isConnected() && client_->client->isConnected(); }));
        master_.client->createRoom();
        ASSERT_TRUE(runUntil([&] { return master_.client->inRoom(); }));
        client_->client->joinRandomRoom();
        ASSERT_TRUE(runUntil([&] { return client_->client->inRoom() && master_.client->players().size() == 2; }));
        // Set once both are seated, so that the ticks the tests count run at the rate
        // kFramesPerTick assumes.
        master_.client->setStreamRate(3);
    }
    NetworkId probe() {
        const NetworkId id = master_.client->instantiate("Probe", {}, {1, 0, 0, 0});
        EXPECT_TRUE(runUntil([&] { return client_->bridge.findByNetworkId(id) != nullptr; }));
        return id;
    }
    void frame() {
        hub_.advance(kFrame);
        master_.frame();
        client_->frame();
    }
    bool runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) frame();
        return done();
    }
    // Runs the frames of that many ticks without aligning to one, so the tests count the ticks
    // really written in their stream callback.
    void ticks(int count) {
        for (int i = 0; i < count * kFramesPerTick; ++i) frame();
    }

    // The hub comes first because master_ asks it for a transport while the members are being
    // built.
    LoopbackHub hub_;
    TestPlayer master_{std::make_unique<NetworkClient>(hub_.makeTransport())};
    LossyTransport* lossy_ = nullptr;
    std::unique_ptr<TestPlayer> client_;
};

// The ticks the client read, by the count each carries; every read checked against what was written.
std::vector<int> ticksRead(const FakeObject& copy) {
    std::vector<int> read;
    for (const auto& record : copy.streamReads) {
        // The first value is the tick's own number, and it selects the script line that the other
        // values are compared with.
        const int tick = std::get<std::int32_t>(record.values.at(0));
        EXPECT_EQ(differenceFrom(record.values, scripted(tick)), "") << "tick " << tick;
        read.push_back(tick);
    }
    return read;
}

TEST(StreamLoss, EveryTickArrivesAsWrittenWhileMostUnchangedValuesTravelAsRepeats) {
    StreamDuel duel;
    ASSERT_NO_FATAL_FAILURE(duel.seat());
    const NetworkId probe = duel.probe();
    int written = 0;
    duel.master_.bridge.findByNetworkId(probe)->stream = [&] { return scripted(++written); };
    duel.ticks(14);
    duel.master_.bridge.findByNetworkId(probe)->stream = nullptr;
    // With the stream switched off, one more tick of frames lets the last packet arrive, so that
    // reads and writes can be compared one for one.
    duel.ticks(1);

    std::vector<int> all(static_cast<std::size_t>(written));
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(ticksRead(*duel.client_->bridge.findByNetworkId(probe)), all);
    const auto& sizes = duel.lossy_->streamSizes();
    ASSERT_EQ(sizes.size(), all.size());
    // The first packet is the measure, since nothing has been acknowledged and its values go
    // whole. The first two are left out of the count. With 14 ticks written, at least (14 - 2) / 2
    // = 6 of the rest must be shorter, which leaves room for the ticks where a value changes.
    const auto shorter = std::count_if(sizes.begin() + 2, sizes.end(), [&](std::size_t s) { return s < sizes[0]; });
    EXPECT_GE(shorter, (written - 2) / 2);
}

TEST(StreamLoss, ALostPacketCostsItsOwnTickAndNoOther) {
    // Stops at 13 of the 14 ticks, so that at least one tick follows each loss and shows whether
    // it could still be read.
    for (int lost = 1; lost <= 13; ++lost) {
        SCOPED_TRACE("tick " + std::to_string(lost) + " lost");
        StreamDuel duel;
        ASSERT_NO_FATAL_FAILURE(duel.seat());
        const NetworkId probe = duel.probe();
        // The probe writes nothing until its stream is set below, so the packet's number is also
        // the number of the tick it carries.
        duel.lossy_->lose({lost});
        int written = 0;
        duel.master_.bridge.findByNetworkId(probe)->stream = [&] { return scripted(++written); };
        duel.ticks(14);

        std::vector<int> expected;
        for (int tick = 1; tick <= written; ++tick) {
            if (tick != lost) expected.push_back(tick);
        }
        EXPECT_EQ(ticksRead(*duel.client_->bridge.findByNetworkId(probe)), expected);
    }
}

TEST(StreamLoss, AfterPacketsLostInARowTheNextOneIsReadAndEveryOneAfter) {
    // The gaps are ticks 2 to 4, 5 to 7 and 8 to 10. In the second, health changes at 6 and
    // rotation at 7 unseen by the client, so tick 8 must not rely on the client having them: a
    // stale value would fail the comparison in ticksRead().
    for (int first = 2; first <= 8; first += 3) {
        SCOPED_TRACE("ticks " + std::to_string(first) + " to " + std::to_string(first + 2) + " lost");
        StreamDuel duel;
        ASSERT_NO_FATAL_FAILURE(duel.seat());
        const NetworkId probe = duel.probe();
        duel.lossy_->lose({first, first + 1, first + 2});
        int written = 0;
        duel.master_.bridge.findByNetworkId(probe)->stream = [&] { return scripted(++written); };
        duel.ticks(16);

        const std::vector<int> read = ticksRead(*duel.client_->bridge.findByNetworkId(probe));
        const auto firstAfter = std::find_if(read.begin(), read.end(), [&](int tick) { return tick > first + 2; });
        ASSERT_NE(firstAfter, read.end());
        EXPECT_EQ(*firstAfter, first + 3);
        for (auto it = firstAfter; it + 1 != read.end(); ++it) EXPECT_EQ(*(it + 1), *it + 1);
    }
}

// Whoever starts receiving mid-stream holds nothing: its first tick comes whole,
// and every tick after it is read.
TEST(StreamLoss, AJoinerAndAPlayerBackAfterADropReadEveryTickFromTheirFirst) {
    for (const bool rejoin : {false, true}) {
        SCOPED_TRACE(rejoin ? "back after a drop" : "a new player in the seat");
        StreamDuel duel;
        ASSERT_NO_FATAL_FAILURE(duel.seat());
        const NetworkId probe = duel.probe();
        int written = 0;
        duel.master_.bridge.findByNetworkId(probe)->stream = [&] { return scripted(++written); };
        const std::string secret = "0123456789abcdef0123";
        ASSERT_TRUE(duel.client_->client->keepSeat(secret));
        duel.ticks(6);
        // Five of the six are enough, as the latest tick may still be on its way.
        ASSERT_GE(ticksRead(*duel.client_->bridge.findByNetworkId(probe)).size(), 5u);
        if (rejoin) duel.hub_.loseConnection(1);
        else duel.client_->client->leaveRoom();
        // The master goes on writing while the seat is empty, so the newcomer's first tick lies
        // well into the stream.
        duel.ticks(2);

        TestPlayer next{std::make_unique<NetworkClient>(duel.hub_.makeTransport())};
        next.client->connect({"127.0.0.1", 1, kAppId, "test"}, kGameVersion);
        // runUntil() moves only the duel's own two players, so the third one is stepped by hand
        // after each frame.
        for (int i = 0; i < 300 && !next.client->isConnected(); ++i) {
            duel.frame();
            next.frame();
        }
        if (rejoin) ASSERT_TRUE(next.client->rejoin(secret));
        else next.client->joinRandomRoom();
        // Looked up anew at each use, because the object appears only after the newcomer is
        // seated.
        const auto copy = [&] { return next.bridge.findByNetworkId(probe); };
        for (int i = 0; i < 12 * kFramesPerTick; ++i) {
            duel.frame();
            next.frame();
        }
        ASSERT_NE(copy(), nullptr);
        const std::vector<int> read = ticksRead(*copy());
        ASSERT_GE(read.size(), 10u);  // of the 12 ticks, from the one it is seated in
        for (std::size_t i = 1; i < read.size(); ++i) EXPECT_EQ(read[i], read[i - 1] + 1);
        EXPECT_EQ(read.back(), written);
    }
}

TEST(StreamLoss, ATickOfManyObjectsIsCutIntoMessagesThatEachCrossInOneDatagram) {
    StreamDuel duel;
    ASSERT_NO_FATAL_FAILURE(duel.seat());
    std::vector<NetworkId> probes;
    for (int i = 0; i < 300; ++i) probes.push_back(duel.master_.client->instantiate("Probe", {}, {1, 0, 0, 0}));
    // The last probe was created last, so its arrival is taken to mean that the others are there
    // too.
    ASSERT_TRUE(duel.runUntil([&] { return duel.client_->bridge.findByNetworkId(probes.back()) != nullptr; }));
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const auto n = static_cast<float>(i);
        duel.master_.bridge.findByNetworkId(probes[i])->stream = [n] {
            return std::vector<WireValue>{static_cast<std::int32_t>(n), 75.125f + n, glm::vec3(n - 150.0f, 0.5f, -n),
                                          glm::angleAxis(n, glm::vec3(0, 1, 0)), false};
        };
    }
    // A single tick, before which nothing was acknowledged, so no value can be shortened to a
    // repeat and the messages are at their fullest.
    duel.ticks(1);

    const auto& sizes = duel.lossy_->streamSizes();
    EXPECT_GE(sizes.size(), 3u);
    for (const std::size_t size : sizes) EXPECT_LE(size, proto::kUnfragmentedPacketBytes);
    // Exactly one read for each probe: no object is dropped or sent twice where the tick is cut.
    for (const NetworkId probe : probes) EXPECT_EQ(duel.client_->bridge.findByNetworkId(probe)->streamReads.size(), 1u);
}

}  // namespace
}  // namespace kf::net::test
