#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace keepfall {

// What an advertisement request declares about the audience.
struct AdRequest {
    std::optional<std::string> gender;
    std::optional<bool> childDirected;
};

// A banner strip of the banner-and-interstitial service. It is created once
// and then shown and hidden; show() before it has loaded shows it on load.
class BannerAd {
public:
    enum class Position { Top, Bottom };
    virtual ~BannerAd() = default;

    // The banner has loaded. Assigning replaces the one handler.
    std::function<void()> onLoaded;

    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

// A full-screen interstitial: loaded once, shown once, replaced after it closes.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    // The player closed it. Assigning replaces the one handler, so the game
    // is subscribed once however often it subscribes.
    std::function<void()> onClosed;

    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows it if it has loaded and was not shown yet.
    virtual void show() = 0;
    virtual void destroy() = 0;
};

// The two advertising services the game uses, an engine service: a video
// service known by a game id and placement names, and a banner-and-interstitial
// service known by an advertisement unit id per format. Where no advertising
// exists (the desktop) the engine has no such service and every call does nothing.
class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;

    // Video advertisements.
    virtual bool videoSupported() const = 0;
    virtual bool videoInitialized() const = 0;
    virtual void initializeVideo(const std::string& gameId, bool testMode) = 0;
    virtual bool videoReady() const = 0;  // for the default placement
    virtual void showVideo(const std::string& placement) = 0;

    // Banners and interstitials.
    virtual std::shared_ptr<BannerAd> createBanner(const std::string& unitId, BannerAd::Position position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
};

}  // namespace keepfall
