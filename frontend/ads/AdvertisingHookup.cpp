/*
 * Routes full-screen requests to ReklamScript; the stored handler refers to the engine that holds
 * it.
 */
#include "frontend/ads/AdvertisingHookup.h"

#include "frontend/ads/FullScreenAds.h"
#include "frontend/ads/ReklamScript.h"

namespace keepfall {

void AdvertisingHookup::install(kf::Engine& engine) {
    FullScreenAds::setHandler(engine, [&engine] { ReklamScript::ShowFullScreenAd(engine); });
}

}  // namespace keepfall
