/*
 * Hands links to xdg-open and shared text to a clipboard tool, both run as child processes. A
 * link's program is left running and its process id kept, so that a later call can collect its
 * exit status. A clipboard tool is waited for instead, and its status decides whether the next one
 * gets a turn.
 */
#include "platform/device/DesktopDevice.h"

#include "platform/device/ChildProgram.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

namespace kf {

namespace {

// Under Wayland wl-copy reaches the real clipboard; elsewhere xclip does.
std::vector<std::vector<std::string>> clipboardCommands()
{
    std::vector<std::string> wayland = {"wl-copy"};
    std::vector<std::string> x11 = {"xclip", "-selection", "clipboard"};
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) {
        return {wayland, x11};
    }
    return {x11, wayland};
}

} // namespace

DesktopDevice::~DesktopDevice() { reapEnded(launchers_); }

bool DesktopDevice::launchUrl(const std::string& address)
{
    // Collecting earlier openers here keeps ended processes from piling up while the game goes on
    // opening links.
    reapEnded(launchers_);
    const std::optional<pid_t> launcher = startProgram({"xdg-open", address});
    if (!launcher) {
        spdlog::error("device: cannot open {}: xdg-open could not be started", address);
        return false;
    }
    launchers_.push_back(*launcher);
    spdlog::info("device: opening {}", address);
    return true;
}

std::string DesktopDevice::shareText(std::string_view text)
{
    for (const std::vector<std::string>& command : clipboardCommands()) {
        const std::optional<int> status = runProgramWithInput(command, text);
        // An empty status, from a tool that could not start, never equals 0, so it falls through
        // to the next tool without the warning below.
        if (status == 0) {
            return kCopiedToClipboard;
        }
        if (status) {
            spdlog::warn("device: {} could not take the share text (exit status {})", command[0], *status);
        }
    }
    spdlog::info("device: no clipboard tool available (wl-copy or xclip); share text: {}", text);
    return kCannotShare;
}

} // namespace kf
