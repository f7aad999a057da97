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

// The advertising component: owns the banner and the interstitial for the
// whole program run. The first one created lives on across scene loads;
// later copies (a scene loaded again) remove themselves.
//
// Other parts call the three class-wide operations and carry on at once;
// nothing comes back:
//
//   ReklamScript::BannerGoster();               // show the banner
//   ReklamScript::BannerGizle();                // hide it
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

    // The video placement shown. One value for the program run.
    static inline std::string placementID = "video";
    // The one live advertising component, or none yet.
    static inline kf::Ref<ReklamScript> instance;

    static void BannerGoster();
    static void BannerGizle();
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
