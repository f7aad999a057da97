#pragma once

#include "platform/device/DeviceService.h"

#include <vector>

namespace kf {

// A device that opens and shares nothing but remembers what it was asked: headless runs
// and tests.
class RecordingDevice final : public DeviceService {
public:
    // Records the text and answers like a desktop whose clipboard took it.
    std::string shareText(std::string_view text) override;

    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<std::string>& sharedTexts() const { return sharedTexts_; }

protected:
    bool launchUrl(const std::string& address) override;

private:
    std::vector<std::string> openedUrls_;
    std::vector<std::string> sharedTexts_;
};

} // namespace kf
