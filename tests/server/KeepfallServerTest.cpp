// The keepfall-server executable itself: its status line and its shutdown.
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/ServerProcess.h"

namespace kf::server {
namespace {

using keepfall::test::ServerProcess;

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
}  // namespace kf::server
