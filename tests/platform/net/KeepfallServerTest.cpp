// The keepfall-server executable itself: its status line and its shutdown.
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/platform/net/support/ServerProcess.h"

namespace kf::net::test {
namespace {

TEST(KeepfallServer, ReportsItsStatusAndStopsCleanlyOnSigterm) {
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
    ServerProcess server({"--port", "0", "--shards", "2", "--metrics", "127.0.0.1:0", "--log-format", "json"});
    ASSERT_NE(server.port(), 0) << server.output();
    for (int i = 0; i < 1000 && metricsPort(server.output()) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int port = metricsPort(server.output());
    ASSERT_NE(port, 0) << server.output();
    httplib::Client client("127.0.0.1", port);
    const auto page = client.Get("/metrics");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("keepfall_rooms{shard=\"1\"} 0"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("keepfall_relay_seconds_bucket{shard=\"0\",le=\"+Inf\"}"), std::string::npos);

    EXPECT_EQ(server.stop(), 0);
    const std::string output = server.output();
    EXPECT_NE(output.find("drained: every match has ended"), std::string::npos) << output;
    std::istringstream lines(output);
    int read = 0;
    for (std::string line; std::getline(lines, line); ++read) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(json.is_object()) << line;
        EXPECT_TRUE(json["message"].is_string()) << line;
        EXPECT_TRUE(json["level"] == "info" || json["level"] == "warning") << line;
        EXPECT_EQ(json["time"].get<std::string>().size(), std::string("2027-01-03T15:49:31.299Z").size()) << line;
    }
    EXPECT_GE(read, 4);
}

TEST(KeepfallServer, FailsWhenItsPortIsTaken) {
    ServerProcess first;
    ASSERT_NE(first.port(), 0);
    ServerProcess second({"--port", std::to_string(first.port())});
    EXPECT_EQ(second.port(), 0);
    EXPECT_EQ(second.stop(), 1);
    EXPECT_NE(second.output().find("cannot bind"), std::string::npos) << second.output();
}

TEST(KeepfallServer, RefusesArgumentsOutsideItsLimits) {
    ServerProcess server({"--port", "0", "--max-peers", "5000"});
    EXPECT_EQ(server.port(), 0);
    EXPECT_NE(server.stop(), 0);
}

}  // namespace
}  // namespace kf::net::test
