// The keepfall-server executable itself: its status line and its shutdown.
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/net/EnetTransport.h"
#include "tests/support/ServerProcess.h"
#include "tests/platform/net/support/TestWorld.h"

namespace kf::net::test {
namespace {

using keepfall::test::ServerProcess;

// Runs the server executable as a separate process and judges it from outside, by its port, its
// log, its metrics page and its exit code. A port of 0 from ServerProcess means the server did not
// come up, so tests check it before anything else. Log lines appear in the server's own time, so
// tests poll output() until the expected text is there. The drain tests also connect real game
// clients, which playUntil keeps running while the server winds down.
TEST(KeepfallServer, ReportsItsStatusAndStopsCleanlyOnSigterm) {
    // Port 0 lets the system pick a free port, so servers started side by side do not collide. The
    // short interval makes the status line come soon.
    ServerProcess server({"--port", "0", "--status-interval", "0.05"});
    ASSERT_NE(server.port(), 0) << server.output();
    const std::string status = "rooms 0, players 0, peers 0, messages/s in 0 out 0";
    // Up to 10 s: a loaded machine (the suite runs in parallel) may be slow to schedule it.
    for (int i = 0; i < 1000 && server.output().find(status) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(server.output().find(status), std::string::npos) << server.output();
    EXPECT_EQ(server.stop(), 0);
    EXPECT_NE(server.output().find("closed"), std::string::npos);
}

// The port the log says its metrics listen on, or 0.
int metricsPort(const std::string& output) {
    constexpr std::string_view kMetrics = "metrics on http://127.0.0.1:";
    const auto at = output.find(kMetrics);
    return at == std::string::npos ? 0 : std::atoi(output.c_str() + at + kMetrics.size());
}

TEST(KeepfallServer, ServesMetricsOnLoopbackWritesJsonLinesAndDrainsOnSigterm) {
    // The metrics port is left to the system as well, so the test has to learn it from the log.
    ServerProcess server({"--port", "0", "--shards", "2", "--metrics", "127.0.0.1:0", "--log-format", "json"});
    ASSERT_NE(server.port(), 0) << server.output();
    for (int i = 0; i < 1000 && metricsPort(server.output()) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int port = metricsPort(server.output());
    ASSERT_NE(port, 0) << server.output();
    httplib::Client client("127.0.0.1", port);
    const auto page = client.Get("/metrics");
    // The result is empty when no answer came, and the lines below dereference it.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // The two shards are numbered 0 and 1; this line looks at one and the next line at the other,
    // so both must report.
    EXPECT_NE(page->body.find("keepfall_rooms{shard=\"1\"} 0"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("keepfall_relay_seconds_bucket{shard=\"0\",le=\"+Inf\"}"), std::string::npos);

    // Stopped before the log is read, so that the drain message is in it and the last line is
    // complete.
    EXPECT_EQ(server.stop(), 0);
    const std::string output = server.output();
    EXPECT_NE(output.find("drained: every match has ended"), std::string::npos) << output;
    std::istringstream lines(output);
    int read = 0;
    for (std::string line; std::getline(lines, line); ++read) {
        // With exceptions turned off, bad text gives a discarded value, which is not an object, so
        // the assertion can print the offending line.
        const auto json = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(json.is_object()) << line;
        EXPECT_TRUE(json["message"].is_string()) << line;
        EXPECT_TRUE(json["level"] == "info" || json["level"] == "warning") << line;
        // Just the length is compared, 24 characters, which holds for any date written with
        // milliseconds and a Z.
        EXPECT_EQ(json["time"].get<std::string>().size(), std::string("2027-01-03T15:49:31.299Z").size()) << line;
    }
    // Keeps the loop from passing on an empty or nearly empty log.
    EXPECT_GE(read, 4);
}

// Two players in a match on a server told to drain: the match plays on, a
// newcomer finds no room, and the server closes once the match has ended, or
// when the drain's time is up.
class DrainingServer : public ::testing::TestWithParam<bool> {};

TEST_P(DrainingServer, LetsTheRunningMatchEndOrRunsOutOfTimeAndTakesNoNewOne) {
    const bool matchEnds = GetParam();
    // With 60 s the match ends well before the limit; with 1 s the limit comes first, as nobody
    // leaves in that case.
    ServerProcess server({"--port", "0", "--shards", "2", "--drain-timeout", matchEnds ? "60" : "1"});
    ASSERT_NE(server.port(), 0) << server.output();
    const ConnectionSettings settings{"127.0.0.1", server.port(), kAppId, "test"};
    const auto enetClient = [] { return std::make_unique<NetworkClient>(std::make_unique<EnetTransport>()); };
    TestPlayer ann(enetClient()), bob(enetClient()), late(enetClient());
    addTestContent(ann.bridge);
    addTestContent(bob.bridge);
    ASSERT_TRUE(ann.client->connect(settings, kGameVersion) && bob.client->connect(settings, kGameVersion));
    ASSERT_TRUE(playUntil({&ann, &bob}, [&] { return ann.client->isConnected() && bob.client->isConnected(); }));
    ASSERT_TRUE(ann.client->createOrJoinRoom());
    ASSERT_TRUE(playUntil({&ann}, [&] { return ann.client->inRoom(); }));
    ASSERT_TRUE(bob.client->joinRandomRoom());
    ASSERT_TRUE(playUntil({&ann, &bob}, [&] { return ann.client->players().size() == 2 && bob.client->inRoom(); }));

    server.drain();
    // The checks below mean something only once the drain has begun, so its log line is awaited
    // first.
    ASSERT_TRUE(playUntil({&ann, &bob}, [&] { return server.output().find("draining: no new rooms") != std::string::npos; }))
        << server.output();
    // The match goes on: an object made now reaches the other player.
    const NetworkId probe = ann.client->instantiate("Probe", {1, 2, 3}, {1, 0, 0, 0});
    ASSERT_NE(probe, kNoNetworkId);
    ASSERT_TRUE(playUntil({&ann, &bob}, [&] { return bob.client->findObject(probe) != nullptr; }));
    // A newcomer's search lets it go: no match is made any more.
    ASSERT_TRUE(late.client->connect(settings, kGameVersion));
    ASSERT_TRUE(playUntil({&ann, &bob, &late}, [&] { return late.client->isConnected(); }));
    ASSERT_TRUE(late.client->joinRandomRoom());
    // The newcomer is disconnected with the shutdown as the reason, while Ann and Bob stay in
    // their match.
    ASSERT_TRUE(playUntil({&ann, &bob, &late}, [&] { return late.events.has("disconnected: the room server shut down"); }))
        << server.output();

    if (matchEnds) {
        ASSERT_TRUE(ann.client->leaveRoom());
        // Bob sees Ann go before leaving himself; with both out, the match is over.
        ASSERT_TRUE(playUntil({&ann, &bob}, [&] { return bob.client->players().size() == 1; }));
        ASSERT_TRUE(bob.client->leaveRoom());
    }
    ASSERT_TRUE(playUntil({&ann, &bob}, [&] { return server.output().find("closed") != std::string::npos; }))
        << server.output();
    // Both ways of ending the drain count as a clean exit; the log line below tells them apart.
    EXPECT_EQ(server.waitForExit(std::chrono::seconds(5)), 0);
    EXPECT_NE(server.output().find(matchEnds ? "drained: every match has ended" : "drain timed out"), std::string::npos)
        << server.output();
    // Here the players were still in the room at closing time, so each must hear why the
    // connection ended.
    if (!matchEnds) {
        EXPECT_TRUE(playUntil({&ann, &bob}, [&] {
            return ann.events.has("disconnected: the room server shut down") && bob.events.has("disconnected: the room server shut down");
        }));
    }
}

INSTANTIATE_TEST_SUITE_P(KeepfallServer, DrainingServer, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "MatchEnds" : "TimeRunsOut"; });

TEST(KeepfallServer, FailsWhenItsPortIsTaken) {
    ServerProcess first;
    ASSERT_NE(first.port(), 0);
    // Asks for the very port the first server holds, so the second must give up with exit code 1
    // and say why.
    ServerProcess second({"--port", std::to_string(first.port())});
    EXPECT_EQ(second.port(), 0);
    EXPECT_EQ(second.stop(), 1);
    EXPECT_NE(second.output().find("cannot bind"), std::string::npos) << second.output();
}

TEST(KeepfallServer, RefusesArgumentsOutsideItsLimits) {
    // The value 5000 lies outside the accepted range, so the server must refuse to start instead
    // of using a nearby limit.
    ServerProcess server({"--port", "0", "--max-peers", "5000"});
    EXPECT_EQ(server.port(), 0);
    EXPECT_NE(server.stop(), 0);
}

}  // namespace
}  // namespace kf::net::test
