/*
 * Ties the class-wide advertising handler to the life of one engine-held service object.
 */
#include "frontend/ads/AdvertisingHookup.h"

#include <memory>

#include "frontend/ads/FullScreenAds.h"
#include "frontend/ads/ReklamScript.h"
#include "platform/core/Engine.h"

namespace keepfall {

AdvertisingHookup::AdvertisingHookup(kf::Engine& engine) {
    // The handler captures the engine by reference, so it must not outlive it; the destructor
    // replaces it with an empty one.
    FullScreenAds::setHandler([&engine] { ReklamScript::ShowFullScreenAd(engine); });
}

AdvertisingHookup::~AdvertisingHookup() {
    FullScreenAds::setHandler({});
    ReklamScript::instance = {};
}

void AdvertisingHookup::install(kf::Engine& engine) {
    engine.provide<AdvertisingHookup>(std::make_shared<AdvertisingHookup>(engine));
}

}  // namespace keepfall
