// A whole duel between two built-in players over the in-process room server,
// from the waiting room to both result panels.
#include <gtest/gtest.h>

#include "content/GameEngine.h"
#include "content/duel/DuelLobbyScene.h"
#include "duel/LocalDuel.h"
#include "tests/duel/support/SameDuelSeen.h"

namespace keepfall::duel::test {
namespace {

nlohmann::json playDuel(std::uint64_t seed, DuelLevel masterLevel = DuelLevel::Normal,
                        DuelLevel clientLevel = DuelLevel::Normal) {
    LocalDuelOptions options{seed, 1.0 / 60.0, 1200.0, kDuelLobbyScene};
    options.masterLevel = masterLevel;
    options.clientLevel = clientLevel;
    LocalDuel duel(makeDuelPlayerEngine, std::move(options));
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

// Every level, on either side, plays through the menu-less duel to a result
// by its own clicks; a level plays a duel of its own, not normal's.
TEST(LocalDuel, EachLevelPlaysToAResult) {
    const nlohmann::json normal = playDuel(5);
    struct Case {
        DuelLevel master, client;
    };
    for (const Case c : {Case{DuelLevel::Beginner, DuelLevel::Easy}, Case{DuelLevel::Hard, DuelLevel::Normal}}) {
        SCOPED_TRACE(std::string(duelLevelName(c.master)) + " against " + duelLevelName(c.client));
        const nlohmann::json lines = playDuel(5, c.master, c.client);
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_NE(lines[0]["result"], "running");
        expectSameDuelSeen(lines[0], lines[1]);
        EXPECT_GT(lines[0]["unitsDeployed"].get<int>(), 0);
        EXPECT_GT(lines[1]["unitsDeployed"].get<int>(), 0);
        EXPECT_NE(lines, normal);
    }
}

}  // namespace
}  // namespace keepfall::duel::test
