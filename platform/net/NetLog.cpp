#include "platform/net/NetLog.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace kf::net {

spdlog::logger& netLog() {
    static const std::shared_ptr<spdlog::logger> logger = [] {
        if (auto existing = spdlog::get("net")) return existing;
        return spdlog::stderr_color_mt("net");
    }();
    return *logger;
}

}  // namespace kf::net
