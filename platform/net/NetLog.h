#pragma once
#include <spdlog/logger.h>

namespace kf::net {

// The multiplayer client's log ("net"), on standard error beside the program's own.
spdlog::logger& netLog();

}  // namespace kf::net
