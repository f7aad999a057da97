#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

// Connects the battle's full-screen advertisement request (FullScreenAds, made
// when an end panel opens) to ReklamScript for one engine, and lets go of the
// class-wide advertising state when that engine goes, so nothing points into
// a finished engine. Install it once, when the game engine is made.
class AdvertisingHookup {
public:
    explicit AdvertisingHookup(kf::Engine& engine);
    ~AdvertisingHookup();
    AdvertisingHookup(const AdvertisingHookup&) = delete;
    AdvertisingHookup& operator=(const AdvertisingHookup&) = delete;

    static void install(kf::Engine& engine);
};

}  // namespace keepfall
