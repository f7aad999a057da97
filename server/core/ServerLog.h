#pragma once
#include <spdlog/logger.h>

namespace kf::server {

// The room server's log ("room-server"), shared by the standalone server and an
// embedded one inside the game.
spdlog::logger& serverLog();

}  // namespace kf::server
