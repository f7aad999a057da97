#include "platform/store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kf {
namespace {

// Sets an environment variable (or unsets it for nullopt) and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        apply(value);
    }
    ~ScopedEnv() { apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<std::string>& value)
    {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

    const char* name_;
    std::optional<std::string> old_;
};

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
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(defaultDataDir(), std::filesystem::path(c.expected))
            << "XDG_DATA_HOME=" << c.xdgDataHome.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

} // namespace
} // namespace kf
