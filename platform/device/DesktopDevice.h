#pragma once

#include "platform/device/DeviceService.h"

#include <sys/types.h>
#include <vector>

namespace kf {

// The device on a Linux desktop: links open through xdg-open, shared text goes to the
// clipboard through wl-copy or xclip, whichever is installed.
class DesktopDevice final : public DeviceService {
public:
    ~DesktopDevice() override;

    // Copies the text to the clipboard and returns kCopiedToClipboard; when no clipboard
    // tool works, logs the text instead and returns an empty notice.
    std::string shareText(std::string_view text) override;

protected:
    bool launchUrl(const std::string& address) override;

private:
    // Opened links whose xdg-open has not been waited for yet.
    std::vector<pid_t> launchers_;
};

} // namespace kf
