/*
 * Creates the logger on first use and returns the same one afterwards.
 */
#include "platform/net/NetLog.h"

#include "link/NamedLog.h"

namespace kf::net {

spdlog::logger& netLog() {
    static const std::shared_ptr<spdlog::logger> logger = namedLog("net");
    return *logger;
}

}  // namespace kf::net
