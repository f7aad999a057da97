// Two built-in opponents, each its own game process, find each other through
// a keepfall-server on a free loopback port and play one duel to its result.
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <sstream>
#include <thread>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/platform/net/support/ServerProcess.h"

namespace {

struct BotRun {
    int exitCode = -1;
    std::string output;
    nlohmann::json report;  // the last match line
};

// One bot process to its end; its store (and keepfall.toml) in a directory of its own.
BotRun runBot(const std::string& name, int seed, std::uint16_t port, const std::filesystem::path& store,
              const std::string& extra) {
    std::filesystem::create_directories(store);
    const std::string command = std::string(KEEPFALL_GAME_PATH) + " --headless --duel --bot --name " + name +
                                " --seed " + std::to_string(seed) + " --speed 8 --server 127.0.0.1:" +
                                std::to_string(port) + " --store " + store.string() + " " + extra + " 2>&1";
    BotRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), int(buffer.size()), pipe)) run.output += buffer.data();
    run.exitCode = pclose(pipe);
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("{")) run.report = nlohmann::json::parse(line, nullptr, false);
    return run;
}

// Two bots through one room server, the second starting a moment after the
// first so that it finds the room; both see one winner, one clock, the same kills.
void duelOfTwoBots(const std::string& extra) {
    kf::net::test::ServerProcess server;
    ASSERT_NE(server.port(), 0) << server.output();
    const auto dir = std::filesystem::temp_directory_path() / ("keepfall-bots-" + std::to_string(server.port()));
    // The first to search makes the room and is master; the second joins it.
    auto first = std::async(std::launch::async, runBot, "Ann", 5, server.port(), dir / "ann", extra);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto second = std::async(std::launch::async, runBot, "Bob", 7924, server.port(), dir / "bob", extra);
    const BotRun ann = first.get();
    const BotRun bob = second.get();
    std::filesystem::remove_all(dir);
    EXPECT_EQ(ann.exitCode, 0) << ann.output;
    EXPECT_EQ(bob.exitCode, 0) << bob.output;
    ASSERT_TRUE(ann.exitCode == 0 && bob.exitCode == 0);
    const nlohmann::json& master = ann.report;
    const nlohmann::json& client = bob.report;
    EXPECT_EQ(master["role"], "master");
    EXPECT_EQ(client["role"], "client");
    ASSERT_TRUE(master["result"] == "victory" || master["result"] == "defeat") << master;
    EXPECT_NE(master["result"], client["result"]);
    EXPECT_EQ(master["durationText"], client["durationText"]);
    EXPECT_EQ(master["ownKills"], client["opponentKills"]);
    EXPECT_EQ(master["opponentKills"], client["ownKills"]);
    EXPECT_GT(master["unitsDeployed"].get<int>(), 0);
    EXPECT_GT(client["unitsDeployed"].get<int>(), 0);
    EXPECT_GT(client["bytesReceived"].get<std::uint64_t>(), 0u);
    EXPECT_EQ(server.output().find("over its message rate"), std::string::npos) << server.output();
}

TEST(BotDuel, TwoBotsThroughARoomServerReportOneWinnerOneClockAndTheSameKills) { duelOfTwoBots(""); }

// Both players far from the server: 100 ms round trip, 20 ms jitter, 2 % of datagrams lost each way.
TEST(BotDuel, TwoBotsBehindABadNetworkStillReachOneResult) { duelOfTwoBots("--net-faults 100,20,2"); }

}  // namespace
