#include "platform/device/DeviceService.h"

#include "platform/device/OpenableUrl.h"

#include <spdlog/spdlog.h>

namespace kf {

namespace {

// Enough of a refused address to recognise it, without flooding the log.
constexpr std::size_t kLoggedLength = 200;

} // namespace

bool DeviceService::openUrl(std::string_view address)
{
    if (!isOpenableUrl(address)) {
        spdlog::warn("device: refused to open {:?}: only http, https and market links are opened",
                     address.substr(0, kLoggedLength));
        return false;
    }
    return launchUrl(std::string(address));
}

} // namespace kf
