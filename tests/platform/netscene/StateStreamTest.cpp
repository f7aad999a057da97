// State streams between two engines: the owner writes at the set rate on the
// frame's real time, the other reads the values back in order.
#include <gtest/gtest.h>

#include "tests/platform/netscene/support/NetSceneTest.h"

namespace kf::test {
namespace {

class StreamRate : public NetSceneTest, public ::testing::WithParamInterface<float> {};

TEST_P(StreamRate, TheOwnersStreamIsReadByTheOtherAtTheSetRateOnRealTime) {
    for (const EngineSide* side : {&duel.master, &duel.client}) {
        side->client().setStreamRate(3);
        side->engine->setTimeScale(GetParam());
    }
    Object* mine = duel.master.network().instantiate("Probe", {1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f, 0.0f});
    const net::NetworkId id = idOf(mine);
    ASSERT_TRUE(duel.stepUntil([&] { return probe(duel.client, id) && probe(duel.client, id)->packetsRead > 0; }));
    Probe& copy = *probe(duel.client, id);
    EXPECT_EQ(copy.streamedPosition, glm::vec3(1.0f, 2.0f, 3.0f));

    mine->transform().setPosition({5.0f, 0.0f, -5.0f});
    const int readBefore = copy.packetsRead;
    duel.frames(150);  // 3 s
    EXPECT_NEAR(copy.packetsRead - readBefore, 9, 1);
    EXPECT_EQ(copy.streamedPosition, glm::vec3(5.0f, 0.0f, -5.0f));
    // Every packet written was read, in order, the last one at most still on its way.
    const Probe& original = *probe(duel.master, id);
    EXPECT_EQ(copy.counter, copy.packetsRead);
    EXPECT_LE(original.counter - copy.counter, 1);
    EXPECT_EQ(original.packetsRead, 0);  // the owner reads nothing back
}

// A paused game (time scale 0) streams as a running one does.
INSTANTIATE_TEST_SUITE_P(RunningAndPaused, StreamRate, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param > 0.0f ? "Running" : "Paused"; });

}  // namespace
}  // namespace kf::test
