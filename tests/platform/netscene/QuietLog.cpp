// Refused calls are logged as warnings by design; they stay off the test output
// unless KEEPFALL_TEST_LOGS is set. Tests that look for them capture the log.
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "platform/net/NetLog.h"
#include "server/core/ServerLog.h"

namespace {
const bool kQuiet = [] {
    if (std::getenv("KEEPFALL_TEST_LOGS")) return false;
    kf::net::netLog().set_level(spdlog::level::off);
    kf::server::serverLog().set_level(spdlog::level::off);
    return true;
}();
}  // namespace
