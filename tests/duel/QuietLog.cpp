// The room service's own notices (connections, rooms) stay off the test output
// unless KEEPFALL_TEST_LOGS is set. Tests that look for the duel's log lines capture them.
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "platform/net/NetLog.h"
#include "server/core/ServerLog.h"

namespace {
const bool kQuiet = [] {
    if (std::getenv("KEEPFALL_TEST_LOGS")) return false;
    kf::net::netLog().set_level(spdlog::level::off);
    kf::server::serverLog().set_level(spdlog::level::off);
    spdlog::set_level(spdlog::level::off);
    return true;
}();
}  // namespace
