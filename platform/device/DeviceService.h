#pragma once

#include <string>
#include <string_view>

namespace kf {

// The short notice the interface shows after a share put the text on the clipboard.
inline constexpr const char* kCopiedToClipboard = "Copied to clipboard";

// What the game asks of the device it runs on: opening links, sharing text, quitting,
// keeping the screen on, and the screen's size.
class DeviceService {
public:
    virtual ~DeviceService() = default;

    // Opens a web or store address with the system (see isOpenableUrl). Anything else is
    // refused with a log line. False when refused or when nothing could be started.
    bool openUrl(std::string_view address);

    // Shares a text; returns a short notice for the interface to show, or an empty text
    // when there is nothing to tell the player.
    virtual std::string shareText(std::string_view text) = 0;

    // Asks the program to end; the backend's main loop acts on it.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Whether the display should stay on during play; the backend applies it.
    void keepScreenAwake(bool awake) { screenKeptAwake_ = awake; }
    bool screenKeptAwake() const { return screenKeptAwake_; }

    // The drawable size in pixels, kept up to date by the backend.
    void setScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

protected:
    // Opens an address that isOpenableUrl accepted.
    virtual bool launchUrl(const std::string& address) = 0;

private:
    bool quitRequested_ = false;
    bool screenKeptAwake_ = false;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
};

} // namespace kf
