/*
 * Fetches the logger on the first call and returns that same one afterwards.
 */
#include "server/core/ServerLog.h"

#include "link/NamedLog.h"

namespace kf::server {

spdlog::logger& serverLog() {
    static const std::shared_ptr<spdlog::logger> logger = namedLog("room-server");
    return *logger;
}

}  // namespace kf::server
