/*
 * Looks up the engine's one handler slot, which setHandler fills and ShowFullScreenAd reads.
 */
#include "frontend/ads/FullScreenAds.h"

#include "platform/core/EngineShared.h"

namespace keepfall {

std::function<void()>& FullScreenAds::handlerOf(kf::Engine& engine) {
    return kf::engineShared<ClassWide>(engine).handler;
}

}  // namespace keepfall
