/*
 * Runs the advertisements of one engine through a single live component. The awake step claims the
 * shared instance slot and reads the ids, which start then uses to set up the video service, the
 * banner and the first interstitial. Each interstitial that closes loads its successor, so one is
 * usually under way before the next request. A full-screen request plays a video if one is ready
 * and otherwise waits in a routine for the interstitial.
 */
#include "frontend/ads/ReklamScript.h"

#include <spdlog/spdlog.h>

#include "platform/config/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineShared.h"

namespace keepfall {

namespace {
constexpr float kInterstitialDelay = 0.5f;  // game seconds between loaded and shown
}

ReklamScript::ClassWide& ReklamScript::classWide(kf::Engine& engine) { return kf::engineShared<ClassWide>(engine); }

AdvertisingService* ReklamScript::service() const { return engine().service<AdvertisingService>(); }

void ReklamScript::awake() {
    // A reference into the engine's shared state, so the assignment below is what registers this
    // component.
    kf::Ref<ReklamScript>& live = instance(engine());
    if (live && live.get() != this) {
        scene().destroy(object());
        return;
    }
    live = this;
    object().setPersistent(true);
    // Without settings the ids and the placement keep the values they have.
    if (const auto* settings = engine().service<kf::GameSettings>()) {
        androidGameId = settings->videoGameId;
        bannerID = settings->bannerUnitId;
        interstitialID = settings->interstitialUnitId;
        placementID(engine()) = settings->videoPlacement;
    }
}

void ReklamScript::start() {
    // Keeps a copy turned away in awake from creating a second set of advertisements.
    if (instance(engine()).get() != this) return;
    AdvertisingService* ads = service();
    if (!ads) return;
    if (ads->videoSupported() && !ads->videoInitialized()) ads->initializeVideo(androidGameId, testModeVideoAds);
    BannerReklamAl();
    InterstitialReklamAl();
}

void ReklamScript::onDestroy() {
    // Only the live component empties the slot; a discarded copy must leave the live one
    // registered.
    if (instance(engine()).get() == this) instance(engine()) = {};
}

void ReklamScript::BannerReklamAl() {
    AdvertisingService* ads = service();
    if (!ads) return;
    bannerReklam = ads->createBanner(bannerID, BannerAd::Position::Top);
    bannerReklam->onLoaded = [this] { BannerReklam_AdLoaded(); };
    bannerReklam->load(AdRequest{.gender = "male", .childDirected = false});
}

void ReklamScript::BannerReklam_AdLoaded() {
    if (bannerReklam) bannerReklam->show();
}

void ReklamScript::InterstitialReklamAl() {
    AdvertisingService* ads = service();
    if (!ads) return;
    // The previous interstitial is released before its pointer is overwritten.
    if (interstitialReklam) interstitialReklam->destroy();
    interstitialReklam = ads->createInterstitial(interstitialID);
    interstitialReklam->onClosed = [this] { InterstitialDelegate(); };
    interstitialReklam->load(AdRequest{});
}

void ReklamScript::InterstitialDelegate() { InterstitialReklamAl(); }

void ReklamScript::InsterstitialGoster2() {
    if (!interstitialReklam) InterstitialReklamAl();
    // The caller carries on at once; the waiting is spread over later frames.
    startRoutine(waitAndShow());
    spdlog::debug("Ads not ready for default placement");
}

kf::Routine ReklamScript::waitAndShow() {
    // Reads the member anew at each check, so a replacement made during the wait is the one waited
    // for.
    co_await kf::until([this] { return interstitialReklam && interstitialReklam->isLoaded(); });
    co_await kf::seconds(kInterstitialDelay);
    if (interstitialReklam) interstitialReklam->show();
}

void ReklamScript::BannerGoster(kf::Engine& engine) {
    ReklamScript* ads = instance(engine).get();
    if (!ads) return;
    if (!ads->bannerReklam) ads->BannerReklamAl();
    if (ads->bannerReklam) ads->bannerReklam->show();
}

void ReklamScript::BannerGizle(kf::Engine& engine) {
    ReklamScript* ads = instance(engine).get();
    if (ads && ads->bannerReklam) ads->bannerReklam->hide();
}

void ReklamScript::ShowFullScreenAd(kf::Engine& engine) {
    if (AdvertisingService* ads = engine.service<AdvertisingService>(); ads && ads->videoReady()) {
        ads->showVideo(placementID(engine));
        return;
    }
    // With no live component the request is dropped.
    if (ReklamScript* instanceNow = instance(engine).get()) instanceNow->InsterstitialGoster2();
}

}  // namespace keepfall
