// Two built-in opponents on different keepfall-servers of one fleet (three
// servers and a Redis, all on loopback) meet and play one duel to its result.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/bot/BotProcess.h"
#include "tests/bot/FinishedDuel.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/RedisProcess.h"

namespace {

using Clock = keepfall::test::BotProcess::Clock;
constexpr auto kDuelWait = std::chrono::minutes(2);

// The port a server's log says its metrics listen on, waiting up to 10 s for the line.
int metricsPort(const keepfall::test::ServerProcess& server) {
    constexpr std::string_view kMetrics = "metrics on http://127.0.0.1:";
    for (int i = 0; i < 1000; ++i) {
        const std::string output = server.output();
        if (const auto at = output.find(kMetrics); at != std::string::npos) {
            return std::atoi(output.c_str() + at + kMetrics.size());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// One sample of a server's metrics page, or -1 when it cannot be read.
double metric(int port, const std::string& name) {
    httplib::Client client("127.0.0.1", port);
    const auto page = client.Get("/metrics");
    if (!page || page->status != 200) return -1;
    std::istringstream lines(page->body);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + " ", 0) == 0) return std::stod(line.substr(name.size() + 1));
    }
    return -1;
}

std::pair<int, nlohmann::json> finish(keepfall::test::BotProcess& bot, std::string& output) {
    const auto exit = bot.waitForExit(Clock::now() + kDuelWait);
    output = bot.output();
    return {exit.value_or(-1), bot.report()};
}

TEST(BotFleet, TwoBotsOnDifferentServersOfAFleetMeetAndReportOneWinner) {
    keepfall::test::RedisProcess redis;
    ASSERT_NE(redis.port(), 0) << redis.why();
    std::vector<std::unique_ptr<keepfall::test::ServerProcess>> servers;
    std::vector<int> metrics;
    for (int i = 0; i < 3; ++i) {
        servers.push_back(std::make_unique<keepfall::test::ServerProcess>(
            std::vector<std::string>{"--port", "0", "--fleet", redis.url(), "--metrics", "127.0.0.1:0"}));
        ASSERT_NE(servers.back()->port(), 0) << servers.back()->output();
        metrics.push_back(metricsPort(*servers.back()));
        ASSERT_NE(metrics.back(), 0) << servers.back()->output();
    }
    const auto dir = std::filesystem::temp_directory_path() / ("keepfall-fleet-bots-" + std::to_string(servers[0]->port()));

    // Ann waits on the first server; once the third knows of her room, Bob searches there.
    keepfall::test::BotProcess ann({"Ann", 5, servers[0]->port(), dir / "ann", {}});
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (metric(metrics[2], "keepfall_fleet_waiting_servers") < 1 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(metric(metrics[2], "keepfall_fleet_waiting_servers"), 1) << ann.output() << servers[0]->output();
    EXPECT_EQ(metric(metrics[2], "keepfall_fleet_servers"), 2);
    keepfall::test::BotProcess bob({"Bob", 7924, servers[2]->port(), dir / "bob", {}});

    std::string annOutput, bobOutput;
    const auto [annExit, master] = finish(ann, annOutput);
    const auto [bobExit, client] = finish(bob, bobOutput);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(annExit, 0) << annOutput;
    EXPECT_EQ(bobExit, 0) << bobOutput;
    ASSERT_TRUE(annExit == 0 && bobExit == 0);
    keepfall::test::expectOneFinishedDuel(master, client);
    if (::testing::Test::HasFatalFailure()) return;
    // The match was played on Ann's server, after Bob's sent him there.
    EXPECT_NE(servers[2]->output().find("sent to 127.0.0.1:" + std::to_string(servers[0]->port())), std::string::npos)
        << servers[2]->output();
    EXPECT_NE(bobOutput.find("search sent on to 127.0.0.1:" + std::to_string(servers[0]->port())), std::string::npos)
        << bobOutput;
    EXPECT_EQ(servers[1]->output().find("joined"), std::string::npos) << "nobody played on the idle server";
}

}  // namespace
