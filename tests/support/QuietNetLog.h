#pragma once
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "platform/net/NetLog.h"
#include "server/core/ServerLog.h"

namespace keepfall::test {

// The room service's notices (connections, rooms, refused calls and hostile
// peers, logged as warnings by design) stay off the test output unless
// KEEPFALL_TEST_LOGS is set. With `everything`, the game's own log too.
inline bool quietNetLogs(bool everything = false) {
    if (std::getenv("KEEPFALL_TEST_LOGS")) return false;
    kf::net::netLog().set_level(spdlog::level::off);
    kf::server::serverLog().set_level(spdlog::level::off);
    if (everything) spdlog::set_level(spdlog::level::off);
    return true;
}

}  // namespace keepfall::test
