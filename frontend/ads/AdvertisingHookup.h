#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

// Connects the battle's full-screen advertisement request (FullScreenAds, made
// when an end panel opens) to ReklamScript for one engine; both keep their
// state in that engine, so it goes with it. Install it once, when the game
// engine is made.
class AdvertisingHookup {
public:
    static void install(kf::Engine& engine);
};

}  // namespace keepfall
