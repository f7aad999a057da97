#include "server/core/ServerLog.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace kf::server {

spdlog::logger& serverLog() {
    static const std::shared_ptr<spdlog::logger> logger = [] {
        if (auto existing = spdlog::get("room-server")) return existing;
        return spdlog::stderr_color_mt("room-server");
    }();
    return *logger;
}

}  // namespace kf::server
