#include "platform/store/DataDir.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

namespace kf {

std::filesystem::path defaultDataDir()
{
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored like an empty one.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "keepfall";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "keepfall";
    }
    spdlog::warn("store: neither XDG_DATA_HOME nor HOME is set; keeping game data in ./keepfall-data");
    return "keepfall-data";
}

} // namespace kf
