#pragma once

#include <string>
#include <string_view>

namespace kf {

// The short notice the interface shows after a share put the text on the clipboard.
inline constexpr const char* kCopiedToClipboard = "Copied to clipboard";
inline constexpr const char* kCannotShare = "Sharing is not available on this computer";

// What the game asks of the device it runs on: opening links, sharing text and
// keeping the screen on. (Quitting and the screen's size belong to the engine:
// Engine::requestQuit and Engine::screen.)
class DeviceService {
public:
    virtual ~DeviceService() = default;

    // Opens a web or store address with the system (see isOpenableUrl). Anything else is
    // refused with a log line. False when refused or when nothing could be started.
    bool openUrl(std::string_view address);

    // Shares a text; returns a short notice for the interface to show, or an empty text
    // when there is nothing to tell the player.
    virtual std::string shareText(std::string_view text) = 0;

    // Whether the display should stay on during play; the backend applies it.
    void keepScreenAwake(bool awake) { screenKeptAwake_ = awake; }
    bool screenKeptAwake() const { return screenKeptAwake_; }

protected:
    // Opens an address that isOpenableUrl accepted.
    virtual bool launchUrl(const std::string& address) = 0;

private:
    bool screenKeptAwake_ = false;
};

} // namespace kf
