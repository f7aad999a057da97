// Two built-in opponents, each its own game process, find each other through
// a keepfall-server on a free loopback port and play one duel to its result.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/bot/BotProcess.h"
#include "tests/bot/FinishedDuel.h"
#include "tests/support/ServerProcess.h"

namespace {

using keepfall::test::BotProcess;

constexpr auto kRoomWait = std::chrono::minutes(1);  // a bot comes to its room well within this
constexpr auto kDuelWait = std::chrono::minutes(2);  // a whole duel at eight times the clock takes well under one

// Two bots through one room server, the second starting once the first waits in
// its room, so that it joins that room; both see one winner, one clock, the same
// kills, and every field of each line agrees with the other's.
void duelOfTwoBots(const std::vector<std::string>& extra, const std::vector<std::string>& serverArgs = {"--port", "0"}) {
    keepfall::test::ServerProcess server(serverArgs);
    ASSERT_NE(server.port(), 0) << server.output();
    const auto dir = std::filesystem::temp_directory_path() / ("keepfall-bots-" + std::to_string(server.port()));
    // The first makes the room and is master; the second joins it.
    BotProcess ann({"Ann", 5, server.port(), dir / "ann", extra});
    ASSERT_TRUE(ann.waitForItsRoom(BotProcess::Clock::now() + kRoomWait)) << ann.output();
    BotProcess bob({"Bob", 7924, server.port(), dir / "bob", extra});
    const auto deadline = BotProcess::Clock::now() + kDuelWait;
    const int annExit = ann.waitForExit(deadline).value_or(-1);
    const int bobExit = bob.waitForExit(deadline).value_or(-1);
    std::filesystem::remove_all(dir);
    const nlohmann::json master = ann.report();
    const nlohmann::json client = bob.report();
    EXPECT_EQ(annExit, 0) << ann.output();
    EXPECT_EQ(bobExit, 0) << bob.output();
    ASSERT_TRUE(annExit == 0 && bobExit == 0);
    keepfall::test::expectOneFinishedDuel(master, client);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_GT(master["unitsDeployed"].get<int>(), 0);
    EXPECT_GT(client["unitsDeployed"].get<int>(), 0);
    EXPECT_GT(client["bytesReceived"].get<std::uint64_t>(), 0u);
    EXPECT_EQ(server.output().find("over its message rate"), std::string::npos) << server.output();
}

TEST(BotDuel, TwoBotsThroughARoomServerReportOneWinnerOneClockAndTheSameKills) { duelOfTwoBots({}); }

// The kernel puts each bot's connection on one of the shards, seven times in eight
// not the one where the other waits: the bots neither know nor see it.
TEST(BotDuel, TwoBotsThroughAServerOfEightShardsMeetWhereverTheyLand) {
    duelOfTwoBots({}, {"--port", "0", "--shards", "8"});
}

// Both players far from the server: 100 ms round trip, 20 ms jitter, 2 % of datagrams lost each way.
TEST(BotDuel, TwoBotsBehindABadNetworkStillReachOneResult) { duelOfTwoBots({"--net-faults", "100,20,2"}); }

}  // namespace
