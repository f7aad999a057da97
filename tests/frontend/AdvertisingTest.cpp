// The advertising component on the scripted service: banners, the
// interstitial fallback with its wait on the game clock, videos, reloads.
#include <gtest/gtest.h>

#include "frontend/ads/FullScreenAds.h"
#include "frontend/ads/ReklamScript.h"
#include "frontend/ads/ScriptedAdvertising.h"
#include "tests/frontend/FrontEndFixture.h"

namespace keepfall::test {
namespace {

using Kind = ScriptedAdvertising::AdEvent::Kind;

// Drives the advertising component through real scene loads against a scripted service that logs
// each event with its kind and time. A test installs the script first, loads a scene, runs frames
// or simulated seconds, then counts the logged events or compares their times. The helpers read
// the log through one pointer that the install fills, so a test that installs nothing must not
// call them. Waits are bracketed by a step or two on each side, which pins the half second without
// asking for an exact frame.
class AdvertisingTest : public GameTest {
protected:
    ScriptedAdvertising& install(ScriptedAdvertising::Script script = {}) {
        ads = &ScriptedAdvertising::install(*engine, script);
        return *ads;
    }
    std::size_t count(Kind kind) const { return ads->count(kind); }
    // Time of the first event of this kind, or -1.0 when there is none, so check the count before
    // trusting a difference of times.
    double timeOf(Kind kind) const {
        for (const auto& e : ads->events())
            if (e.kind == kind) return e.time;
        return -1.0;
    }
    // Looks at the whole scene, so a component that lived through a load and a duplicate from the
    // new scene would count as 2.
    std::size_t advertisingComponents() { return engine->scene().findObjectsOfType<ReklamScript>().size(); }

    ScriptedAdvertising* ads = nullptr;
};

TEST_F(AdvertisingTest, TheFirstSceneStartsTheServicesAndTheBannerShowsOnLoad) {
    install({.bannerLoadFrames = 4});
    load("splash");
    // The load alone starts nothing; this frame does, and the banner then needs its four load
    // frames.
    frames(1);
    EXPECT_EQ(count(Kind::VideoInitialized), 1u);
    EXPECT_EQ(count(Kind::BannerCreated), 1u);
    EXPECT_EQ(count(Kind::InterstitialCreated), 1u);
    EXPECT_EQ(count(Kind::BannerShown), 0u);
    frames(4);
    EXPECT_EQ(count(Kind::BannerShown), 1u);
}

TEST_F(AdvertisingTest, AReloadMakesNoSecondComponentOrBanner) {
    install();
    load("splash");
    frames(3);
    for (int i = 0; i < 3; ++i) {
        // The menu brings a component of its own when it is loaded first, so each pass offers a
        // duplicate.
        load("menu");
        frames(3);
    }
    EXPECT_EQ(advertisingComponents(), 1u);
    EXPECT_EQ(count(Kind::BannerCreated), 1u);
    EXPECT_EQ(count(Kind::InterstitialCreated), 1u);
    EXPECT_EQ(count(Kind::VideoInitialized), 1u);
}

TEST_F(AdvertisingTest, HidingBeforeAnyBannerDoesNothingAndShowingThenRequestsOne) {
    install({.bannerLoadFrames = 2});
    load("menu");  // created, not yet started: no banner requested
    ReklamScript::BannerGizle(*engine);
    EXPECT_TRUE(ads->events().empty());
    // The request is logged at once, before any frame has run.
    ReklamScript::BannerGoster(*engine);
    EXPECT_EQ(count(Kind::BannerCreated), 1u);
    frames(3);
    EXPECT_EQ(count(Kind::BannerShown), 1u);
    ReklamScript::BannerGizle(*engine);
    EXPECT_EQ(count(Kind::BannerHidden), 1u);
}

TEST_F(AdvertisingTest, ARequestWhilePausedShowsHalfASecondAfterTimeResumesInTheNextScene) {
    install({.interstitialLoadFrames = 2});
    load("menu");
    frames(5);
    engine->setTimeScale(0.0f);
    ReklamScript::ShowFullScreenAd(*engine);
    // The two load frames are long over, so only the stopped game clock can be holding the
    // interstitial back.
    frames(200);
    EXPECT_EQ(count(Kind::InterstitialShown), 0u);
    load("quit");  // the quit panel runs at full speed again
    const double resumed = engine->clock().time();
    // One step short of the half second nothing may show; two steps more carry it past.
    simulate(0.5 - kStep);
    EXPECT_EQ(count(Kind::InterstitialShown), 0u);
    simulate(2 * kStep);
    ASSERT_EQ(count(Kind::InterstitialShown), 1u);
    EXPECT_NEAR(timeOf(Kind::InterstitialShown) - resumed, 0.5, kStep + 1e-6);
}

TEST_F(AdvertisingTest, SeveralRequestsBeforeTheLoadShowOneInterstitialOnce) {
    install({.interstitialLoadFrames = 30});
    load("menu");
    frames(1);
    // The requests fall about 1, 6 and 11 frames in, all before the 30 load frames are over; the
    // half second then runs from the load, not from a request.
    for (int i = 0; i < 3; ++i) {
        ReklamScript::ShowFullScreenAd(*engine);
        frames(5);
    }
    simulate(2.0);
    EXPECT_EQ(count(Kind::InterstitialShown), 1u);
    EXPECT_NEAR(timeOf(Kind::InterstitialShown) - timeOf(Kind::InterstitialLoaded), 0.5, kStep + 1e-6);
    // Closed, it is replaced by a fresh interstitial.
    EXPECT_EQ(count(Kind::InterstitialCreated), 2u);
}

TEST_F(AdvertisingTest, AReadyVideoIsShownInsteadEvenWithoutTheComponent) {
    install({.videoReady = true});
    load("menu");
    frames(1);
    ReklamScript::ShowFullScreenAd(*engine);
    EXPECT_EQ(count(Kind::VideoShown), 1u);
    load("quit");
    ReklamScript::instance(*engine) = {};  // as before any advertising component existed
    ReklamScript::ShowFullScreenAd(*engine);
    // Longer than the interstitial's wait, so a fallback wrongly started beside the video would
    // have shown by now.
    simulate(2.0);
    EXPECT_EQ(count(Kind::VideoShown), 2u);
    EXPECT_EQ(count(Kind::InterstitialShown), 0u);
}

TEST_F(AdvertisingTest, AFailedInterstitialLoadNeverShowsAndIsNotRetried) {
    install({.loadsFail = true});
    load("menu");
    frames(1);
    ReklamScript::ShowFullScreenAd(*engine);
    simulate(3.0);
    EXPECT_EQ(count(Kind::InterstitialShown), 0u);
    // A retry would be logged as a second creation.
    EXPECT_EQ(count(Kind::InterstitialCreated), 1u);
}

TEST_F(AdvertisingTest, TheBattlesEndPanelRequestReachesTheAdvertising) {
    install();
    load("menu");
    frames(1);
    FullScreenAds::ShowFullScreenAd(*engine);
    EXPECT_EQ(count(Kind::FullScreenAsked), 1u);
}

TEST_F(AdvertisingTest, WithoutAnAdvertisingServiceEveryCallDoesNothing) {
    load("splash");
    frames(2);
    ReklamScript::BannerGoster(*engine);
    ReklamScript::BannerGizle(*engine);
    ReklamScript::ShowFullScreenAd(*engine);
    FullScreenAds::ShowFullScreenAd(*engine);
    simulate(1.0);
    // With no service there is no log to count; the component must still exist, but without a
    // banner.
    ASSERT_NE(ReklamScript::instance(*engine).get(), nullptr);
    EXPECT_EQ(ReklamScript::instance(*engine)->bannerReklam, nullptr);
}

TEST_F(AdvertisingTest, TheModeChoiceDuelButtonRequestsAndHidesTheBannerBeforeLeaving) {
    install();
    // The splash scene comes first so that there is a banner to hide; hiding without one logs
    // nothing.
    load("splash");
    frames(5);
    load("modeselect");
    frames(2);
    click("MenuButton_01");
    simulate(0.5 - 2 * kStep);
    EXPECT_EQ(count(Kind::FullScreenAsked), 0u);
    simulate(2 * kStep);
    EXPECT_EQ(count(Kind::FullScreenAsked), 1u);
    EXPECT_EQ(count(Kind::BannerHidden), 1u);
    simulate(3.0);
    EXPECT_EQ(engine->activeSceneName(), "Start Menu");
}

TEST_F(AdvertisingTest, EveryFrameOfAHeldBackKeyOnTheModeChoiceRequestsAnAdvertisement) {
    install();
    load("modeselect");
    frames(2);
    // No key up follows, so Escape stays held through all four frames.
    input.next(kf::ScriptedInput::keyDown(kf::Key::Escape));
    frames(4);
    EXPECT_EQ(count(Kind::FullScreenAsked), 4u);
    simulate(0.5);
    EXPECT_EQ(engine->activeSceneName(), "menu");
}

}  // namespace
}  // namespace keepfall::test
