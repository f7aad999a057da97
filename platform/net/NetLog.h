#pragma once
#include <spdlog/logger.h>

namespace kf::net {

// The multiplayer client's log ("net").
spdlog::logger& netLog();

}  // namespace kf::net
