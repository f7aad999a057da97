/*
 * Stores each shared text and launched address in call order and reports success without starting
 * any program.
 */
#include "platform/device/RecordingDevice.h"

namespace kf {

std::string RecordingDevice::shareText(std::string_view text)
{
    sharedTexts_.emplace_back(text);
    return kCopiedToClipboard;
}

bool RecordingDevice::launchUrl(const std::string& address)
{
    openedUrls_.push_back(address);
    return true;
}

} // namespace kf
