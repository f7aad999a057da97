// The hostile-input tests provoke many expected warnings; they stay off the test
// output unless KEEPFALL_TEST_LOGS is set.
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "server/core/ServerLog.h"

namespace {
const bool kQuiet = [] {
    if (!std::getenv("KEEPFALL_TEST_LOGS")) kf::server::serverLog().set_level(spdlog::level::off);
    return true;
}();
}  // namespace
