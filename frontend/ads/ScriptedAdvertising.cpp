/*
 * Plays advertising out as countdowns and log entries, advanced by the engine's frames. Calls on
 * the service or on an ad it handed out set flags and start countdowns; endFrame then ticks the
 * ads still alive, and a countdown that runs out changes the ad's state, records an event and may
 * notify the game. Ads reach back into the service for the script and the log, so it must outlive
 * them. The service holds them only weakly: once the game drops an ad, its countdowns end without
 * an event.
 */
#include "frontend/ads/ScriptedAdvertising.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace keepfall {

using Kind = ScriptedAdvertising::AdEvent::Kind;

// Loading and showing may be asked for in either order: wanted_ keeps the request, loaded_ the
// result, and reveal() runs after each of them changes.
class ScriptedAdvertising::Banner : public BannerAd {
public:
    Banner(ScriptedAdvertising& owner, std::string unitId) : owner_(owner), unitId_(std::move(unitId)) {}

    void load(const AdRequest&) override {
        // At least 1, because 0 means no load is under way and would never finish. Another load
        // call restarts the countdown.
        if (!owner_.script.loadsFail) framesToLoad_ = std::max(owner_.script.bannerLoadFrames, 1);
    }
    void show() override {
        wanted_ = true;
        reveal();
    }
    void hide() override {
        // Clearing this also cancels a show still waiting for its load; the event is recorded only
        // if the banner was on screen.
        wanted_ = false;
        if (!visible_) return;
        visible_ = false;
        owner_.record(Kind::BannerHidden, unitId_);
    }
    void tick() {
        // With bannerLoadFrames at 2, the first tick leaves 1 and returns, and the second reaches
        // 0 and loads.
        if (framesToLoad_ == 0 || --framesToLoad_ > 0) return;
        loaded_ = true;
        owner_.record(Kind::BannerLoaded, unitId_);
        // The callback may itself call show() or hide(). The reveal() after it follows the latest
        // wish, and visible_ keeps a banner from being recorded as shown twice.
        if (onLoaded) onLoaded();
        reveal();
    }

private:
    // A banner asked to show is on screen once it has loaded.
    void reveal() {
        if (!wanted_ || !loaded_ || visible_) return;
        visible_ = true;
        owner_.record(Kind::BannerShown, unitId_);
    }

    ScriptedAdvertising& owner_;
    std::string unitId_;
    int framesToLoad_ = 0;  // 0: no load under way
    bool loaded_ = false, wanted_ = false, visible_ = false;
};

class ScriptedAdvertising::Interstitial : public InterstitialAd {
public:
    Interstitial(ScriptedAdvertising& owner, std::string unitId) : owner_(owner), unitId_(std::move(unitId)) {}

    void load(const AdRequest&) override {
        if (!owner_.script.loadsFail && !destroyed_) framesToLoad_ = std::max(owner_.script.interstitialLoadFrames, 1);
    }
    bool isLoaded() const override { return loaded_ && !destroyed_; }
    void show() override {
        // shown_ is never reset, so each interstitial can be shown once; another showing needs a
        // new object.
        if (!isLoaded() || shown_) return;
        shown_ = true;
        // Counted from the next frame's end: this frame's tick is still to come.
        framesToClose_ = std::max(owner_.script.interstitialCloseFrames, 1) + 1;
        owner_.record(Kind::InterstitialShown, unitId_);
    }
    // Stops tick() as well: an interstitial destroyed while on screen records no close and never
    // calls onClosed.
    void destroy() override { destroyed_ = true; }
    void tick() {
        if (destroyed_) return;
        if (framesToLoad_ > 0 && --framesToLoad_ == 0) {
            loaded_ = true;
            owner_.record(Kind::InterstitialLoaded, unitId_);
        }
        // With interstitialCloseFrames at 1 the count starts at 2: the tick of the showing frame
        // leaves 1, the next one closes.
        if (framesToClose_ > 0 && --framesToClose_ == 0) {
            owner_.record(Kind::InterstitialClosed, unitId_);
            if (onClosed) onClosed();
        }
    }

private:
    ScriptedAdvertising& owner_;
    std::string unitId_;
    int framesToLoad_ = 0, framesToClose_ = 0;
    bool loaded_ = false, shown_ = false, destroyed_ = false;
};

ScriptedAdvertising::ScriptedAdvertising(kf::Engine& engine, Script s) : script(s), engine_(engine) {}

ScriptedAdvertising& ScriptedAdvertising::install(kf::Engine& engine, Script script) {
    // One object is registered twice: as the service it receives the game's requests, as a system
    // it gets the endFrame calls that move the countdowns.
    auto ads = std::make_shared<ScriptedAdvertising>(engine, script);
    engine.provide<AdvertisingService>(ads);
    return engine.addSystem(ads);
}

std::size_t ScriptedAdvertising::count(AdEvent::Kind kind) const {
    return std::size_t(std::count_if(events_.begin(), events_.end(), [kind](const AdEvent& e) { return e.kind == kind; }));
}

const char* ScriptedAdvertising::describe(AdEvent::Kind kind) {
    switch (kind) {
        case Kind::FullScreenAsked: return "full-screen request";
        case Kind::VideoInitialized: return "video service initialised";
        case Kind::VideoShown: return "video shown";
        case Kind::BannerCreated: return "banner created";
        case Kind::BannerLoaded: return "banner loaded";
        case Kind::BannerShown: return "banner shown";
        case Kind::BannerHidden: return "banner hidden";
        case Kind::InterstitialCreated: return "interstitial created";
        case Kind::InterstitialLoaded: return "interstitial loaded";
        case Kind::InterstitialShown: return "interstitial shown";
        case Kind::InterstitialClosed: return "interstitial closed";
    }
    return "?";
}

void ScriptedAdvertising::record(AdEvent::Kind kind, std::string detail) const {
    events_.push_back({kind, engine_.clock().frameCount, engine_.clock().time(), std::move(detail)});
}

void ScriptedAdvertising::initializeVideo(const std::string& gameId, bool testMode) {
    videoInitialized_ = true;
    record(Kind::VideoInitialized, gameId + (testMode ? " (test mode)" : ""));
}

bool ScriptedAdvertising::videoReady() const {
    // The script is read on each call, so changing it during a run takes effect at once. Without
    // initializeVideo no video is ever ready.
    const bool ready = videoInitialized_ && script.videoReady;
    record(Kind::FullScreenAsked, ready ? "video ready" : "no video ready");
    return ready;
}

void ScriptedAdvertising::showVideo(const std::string& placement) {
    // Tests the condition directly, since calling videoReady() would record another full-screen
    // request.
    if (videoInitialized_ && script.videoReady) record(Kind::VideoShown, placement);
}

std::shared_ptr<BannerAd> ScriptedAdvertising::createBanner(const std::string& unitId, BannerAd::Position) {
    auto banner = std::make_shared<Banner>(*this, unitId);
    banners_.push_back(banner);
    record(Kind::BannerCreated, unitId);
    return banner;
}

std::shared_ptr<InterstitialAd> ScriptedAdvertising::createInterstitial(const std::string& unitId) {
    auto interstitial = std::make_shared<Interstitial>(*this, unitId);
    interstitials_.push_back(interstitial);
    record(Kind::InterstitialCreated, unitId);
    return interstitial;
}

void ScriptedAdvertising::endFrame(kf::Engine&) {
    std::erase_if(banners_, [](const auto& b) { return b.expired(); });
    std::erase_if(interstitials_, [](const auto& i) { return i.expired(); });
    // A close notice may create the next interstitial: tick a snapshot.
    for (auto& weak : std::vector(banners_))
        if (auto b = weak.lock()) b->tick();
    // The locked pointer keeps an interstitial alive while its own close notice runs, even if the
    // game drops it there. One created by such a notice gets its first tick in the next frame.
    for (auto& weak : std::vector(interstitials_))
        if (auto i = weak.lock()) i->tick();
}

}  // namespace keepfall
