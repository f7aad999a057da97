/*
 * Runs the choice of data directory through a table of environments and compares each resulting
 * path.
 */
#include "platform/store/DataDir.h"
#include "tests/platform/store/ScopedEnv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kf {
namespace {

// The two optional values hold nullopt where the variable is to be unset.
struct EnvCase {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

TEST(DataDirTest, FollowsTheXdgRules)
{
    const EnvCase cases[] = {
        {"/data/xdg", "/home/ada", "/data/xdg/keepfall"},
        {std::nullopt, "/home/ada", "/home/ada/.local/share/keepfall"},
        {"", "/home/ada", "/home/ada/.local/share/keepfall"},
        {"relative/dir", "/home/ada", "/home/ada/.local/share/keepfall"},
        {std::nullopt, std::nullopt, "keepfall-data"},
    };
    for (const EnvCase& c : cases) {
        // Both variables are set before the call and restored at the end of each pass, so no row
        // affects the next. A relative XDG path is passed over in favour of HOME.
        test::ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        test::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(defaultDataDir(), std::filesystem::path(c.expected))
            << "XDG_DATA_HOME=" << c.xdgDataHome.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

} // namespace
} // namespace kf
