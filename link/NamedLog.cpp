/*
 * Asks spdlog's registry first, because creating a second logger under a registered name throws.
 */
#include "link/NamedLog.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace kf {

std::shared_ptr<spdlog::logger> namedLog(const char* name) {
    if (auto existing = spdlog::get(name)) return existing;
    return spdlog::stderr_color_mt(name);
}

}  // namespace kf
