// Two built-in opponents, each its own game process, find each other through
// a keepfall-server on a free loopback port and play one duel to its result.
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/bot/BotProcess.h"
#include "tests/duel/support/SameDuelSeen.h"
#include "tests/duel/support/TrueResultLines.h"
#include "tests/support/ServerProcess.h"

namespace {

constexpr auto kDuelWait = std::chrono::minutes(2);  // a whole duel at eight times the clock takes well under one

// One bot process to its end: its exit code (-1 when it ran out of time) and its last match line.
std::pair<int, nlohmann::json> runBot(const std::string& name, int seed, std::uint16_t port,
                                      const std::filesystem::path& store, const std::vector<std::string>& extra,
                                      std::string& output) {
    keepfall::test::BotProcess bot({name, std::uint64_t(seed), port, store, extra});
    const auto exit = bot.waitForExit(keepfall::test::BotProcess::Clock::now() + kDuelWait);
    output = bot.output();
    return {exit.value_or(-1), bot.report()};
}

// Two bots through one room server, the second starting a moment after the
// first so that it finds the room; both see one winner, one clock, the same
// kills, and every field of each line agrees with the other's.
void duelOfTwoBots(const std::vector<std::string>& extra, const std::vector<std::string>& serverArgs = {"--port", "0"}) {
    keepfall::test::ServerProcess server(serverArgs);
    ASSERT_NE(server.port(), 0) << server.output();
    const auto dir = std::filesystem::temp_directory_path() / ("keepfall-bots-" + std::to_string(server.port()));
    // The first to search makes the room and is master; the second joins it.
    std::string annOutput, bobOutput;
    auto first = std::async(std::launch::async, runBot, "Ann", 5, server.port(), dir / "ann", extra, std::ref(annOutput));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto second = std::async(std::launch::async, runBot, "Bob", 7924, server.port(), dir / "bob", extra, std::ref(bobOutput));
    const auto [annExit, master] = first.get();
    const auto [bobExit, client] = second.get();
    std::filesystem::remove_all(dir);
    EXPECT_EQ(annExit, 0) << annOutput;
    EXPECT_EQ(bobExit, 0) << bobOutput;
    ASSERT_TRUE(annExit == 0 && bobExit == 0);
    EXPECT_EQ(master["role"], "master");
    EXPECT_EQ(client["role"], "client");
    ASSERT_TRUE(master["result"] == "victory" || master["result"] == "defeat") << master;
    keepfall::duel::test::expectSameDuelSeen(master, client);
    keepfall::duel::test::expectTrueResultLines(master, client);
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
