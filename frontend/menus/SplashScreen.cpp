/*
 * Starts one coroutine that waits out the splash time, then calls BannerGoster before requesting
 * the menu scene.
 */
#include "frontend/menus/SplashScreen.h"

#include "frontend/ads/ReklamScript.h"
#include "platform/core/Engine.h"

namespace keepfall {

void SplashScreen::start() { startRoutine(handOver()); }

kf::Routine SplashScreen::handOver() {
    co_await kf::seconds(kSeconds);
    ReklamScript::BannerGoster(engine());
    engine().loadScene("menu");
}

}  // namespace keepfall
