// A whole duel between two built-in players over a bad network: delay, jitter,
// loss and reordering on both players' lines to the room server.
#include <gtest/gtest.h>

#include "content/GameEngine.h"
#include "content/duel/DuelLobbyScene.h"
#include "duel/LocalDuel.h"
#include "tests/duel/support/SameDuelSeen.h"

namespace keepfall::duel::test {
namespace {


TEST(NetworkFaultsDuel, AtAHundredMillisecondsRoundTripWithJitterAndLossBothSeeTheSameResult) {
    LocalDuelOptions options{5, 1.0 / 60.0, 1200.0, kDuelLobbyScene};
    // 100 ms round trip, each way 50 ms give or take 20, 2 % lost, 2 % of the stream overtaken.
    options.faults = {0.05, 0.02, 0.02, 0.02, 77};
    LocalDuel duel(makeDuelPlayerEngine, options);
    const nlohmann::json lines = duel.play();
    ASSERT_EQ(lines.size(), 2u);
    const nlohmann::json& master = lines[0];
    const nlohmann::json& client = lines[1];
    ASSERT_NE(master["result"], "running") << master;
    expectSameDuelSeen(master, client);
    EXPECT_GT(client["unitsDeployed"].get<int>(), 0);
}

}  // namespace
}  // namespace keepfall::duel::test
