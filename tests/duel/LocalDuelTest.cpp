// A whole duel between two built-in players over the in-process room server,
// from the waiting room to both result panels.
#include <gtest/gtest.h>

#include "content/GameEngine.h"
#include "content/duel/DuelLobbyScene.h"
#include "duel/LocalDuel.h"
#include "tests/duel/support/SameDuelSeen.h"

namespace keepfall::duel::test {
namespace {

nlohmann::json playDuel(std::uint64_t seed) {
    LocalDuel duel(makeDuelPlayerEngine, {seed, 1.0 / 60.0, 1200.0, kDuelLobbyScene});
    return duel.play();
}

TEST(LocalDuel, PlaysToOneResultSeenAlikeByBothAndTheSameSeedPlaysItAgain) {
    const nlohmann::json first = playDuel(3);
    ASSERT_EQ(first.size(), 2u);
    const nlohmann::json& master = first[0];
    const nlohmann::json& client = first[1];
    EXPECT_EQ(master["role"], "master");
    EXPECT_EQ(client["role"], "client");
    ASSERT_NE(master["result"], "running");
    expectSameDuelSeen(master, client);
    EXPECT_GT(master["unitsDeployed"].get<int>(), 0);
    EXPECT_GT(client["unitsDeployed"].get<int>(), 0);
    // The master streams the battle; the client mostly asks.
    EXPECT_GT(master["bytesSent"].get<std::uint64_t>(), client["bytesSent"].get<std::uint64_t>());
    EXPECT_GT(client["bytesReceived"].get<std::uint64_t>(), 0u);

    EXPECT_EQ(playDuel(3), first);
}

}  // namespace
}  // namespace keepfall::duel::test
