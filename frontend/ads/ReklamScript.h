#pragma once
#include <memory>
#include <string>

#include "frontend/ads/AdvertisingService.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Engine;
}

namespace keepfall {

// The advertising component: owns the banner and the interstitial of one
// engine for its whole run. The first one created in an engine lives on
// across scene loads; later copies there (a scene loaded again) remove
// themselves.
//
// Other parts call the three class-wide operations and carry on at once;
// nothing comes back:
//
//   ReklamScript::BannerGoster(engine());      // show the banner
//   ReklamScript::BannerGizle(engine());       // hide it
//   ReklamScript::ShowFullScreenAd(engine());  // a video if ready, else an interstitial
//
// The video needs only the engine's service; the banner and the interstitial
// need the live component, so before the first one exists they do nothing.
//
// Without an AdvertisingService in the engine (the desktop) every call does nothing.
class ReklamScript : public kf::ComponentOf<ReklamScript> {
public:
    // Settings (kf::GameSettings), read on creation when the engine has them.
    std::string androidGameId;
    std::string bannerID;
    std::string interstitialID;
    bool testModeVideoAds = true;  // scene value

    std::shared_ptr<BannerAd> bannerReklam;
    std::shared_ptr<InterstitialAd> interstitialReklam;

    // Class-wide, one per engine: the video placement shown and the one live
    // advertising component, or none yet.
    struct ClassWide {
        std::string placementID = "video";
        kf::Ref<ReklamScript> instance;
    };
    static ClassWide& classWide(kf::Engine& engine);
    static std::string& placementID(kf::Engine& engine) { return classWide(engine).placementID; }
    static kf::Ref<ReklamScript>& instance(kf::Engine& engine) { return classWide(engine).instance; }

    static void BannerGoster(kf::Engine& engine);
    static void BannerGizle(kf::Engine& engine);
    static void ShowFullScreenAd(kf::Engine& engine);

    void awake() override;
    void start() override;
    void onDestroy() override;

    void BannerReklamAl();
    void InterstitialReklamAl();
    void BannerReklam_AdLoaded();
    void InterstitialDelegate();
    void InsterstitialGoster2();

private:
    AdvertisingService* service() const;
    kf::Routine waitAndShow();
};

}  // namespace keepfall
