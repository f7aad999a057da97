/*
 * Polls the shared canFade flag and answers it once per overlay by moving into view and raising
 * the material's alpha.
 */
#include "frontend/nowLoading.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace keepfall {

void nowLoading::start() {
    canFade = false;
    fadeFlag = false;
    transform().setPosition({0.0f, kHiddenHeight, 0.0f});
    setAlpha(0.0f);
}

void nowLoading::update() {
    // canFade stays raised during the fade, so fadeFlag keeps later frames from starting it again.
    if (canFade && !fadeFlag) {
        fadeFlag = true;
        startRoutine(fade());
    }
}

kf::Routine nowLoading::fade() {
    transform().setPosition({0.0f, kShownHeight, 0.0f});
    float t = 0.0f;
    while (t < 1.0f) {
        t += kFadeRate * deltaTime();
        setAlpha(t);
        co_await kf::nextFrame();
    }
}

void nowLoading::setAlpha(float alpha) {
    // The last step may overshoot: with frames of 0.3 s, t goes 0.6, then 1.2, which is shown as
    // 1.
    if (auto* renderer = object().get<kf::MeshRenderer>()) renderer->material().colour.a = std::min(alpha, 1.0f);
}

}  // namespace keepfall
