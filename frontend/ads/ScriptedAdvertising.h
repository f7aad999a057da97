#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/ads/AdvertisingService.h"
#include "platform/core/EngineSystem.h"

namespace kf {
class Engine;
}

namespace keepfall {

// Advertising that shows nothing but plays its part on a script: banners and
// interstitials load a given number of frames after their load request, a
// shown interstitial closes after a given number of frames, a video is or is
// not ready, and every advertisement shown (and every service call that
// matters) is recorded with its frame and game time. Headless runs and tests.
//
//   auto& ads = ScriptedAdvertising::install(engine, {.interstitialLoadFrames = 5});
//   ...
//   ads.count(AdEvent::Kind::InterstitialShown)
class ScriptedAdvertising : public AdvertisingService, public kf::EngineSystem {
public:
    struct Script {
        int bannerLoadFrames = 2;
        int interstitialLoadFrames = 3;
        int interstitialCloseFrames = 1;  // frames an interstitial stays on screen
        bool videoSupported = true;
        bool videoReady = false;
        bool loadsFail = false;  // no banner or interstitial ever loads
    };

    struct AdEvent {
        enum class Kind {
            FullScreenAsked,  // a full-screen request asked whether a video is ready
            VideoInitialized, VideoShown,
            BannerCreated, BannerLoaded, BannerShown, BannerHidden,
            InterstitialCreated, InterstitialLoaded, InterstitialShown, InterstitialClosed,
        };
        Kind kind;
        std::uint64_t frame;
        double time;  // game clock
        std::string detail;
    };

    ScriptedAdvertising(kf::Engine& engine, Script script);
    // Adds it to the engine as its advertising service.
    static ScriptedAdvertising& install(kf::Engine& engine, Script script);
    static ScriptedAdvertising& install(kf::Engine& engine) { return install(engine, Script{}); }

    Script script;

    const std::vector<AdEvent>& events() const { return events_; }
    std::size_t count(AdEvent::Kind kind) const;
    static const char* describe(AdEvent::Kind kind);
    void record(AdEvent::Kind kind, std::string detail = {}) const;

    bool videoSupported() const override { return script.videoSupported; }
    bool videoInitialized() const override { return videoInitialized_; }
    void initializeVideo(const std::string& gameId, bool testMode) override;
    bool videoReady() const override;
    void showVideo(const std::string& placement) override;

    std::shared_ptr<BannerAd> createBanner(const std::string& unitId, BannerAd::Position position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;

    // Loads and closes advertisements as their frames come.
    void endFrame(kf::Engine& engine) override;

private:
    class Banner;
    class Interstitial;

    kf::Engine& engine_;
    bool videoInitialized_ = false;
    mutable std::vector<AdEvent> events_;  // asking whether a video is ready is recorded too
    std::vector<std::weak_ptr<Banner>> banners_;
    std::vector<std::weak_ptr<Interstitial>> interstitials_;
};

}  // namespace keepfall
