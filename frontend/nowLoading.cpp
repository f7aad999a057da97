/*
 * Watches a per-engine flag and, once it is raised, moves the overlay into view and fades its
 * material in. The flag is the request from outside; fadeFlag limits each overlay to one fade per
 * start.
 */
#include "frontend/nowLoading.h"

#include <algorithm>

#include "platform/core/EngineShared.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace keepfall {

nowLoading::ClassWide& nowLoading::classWide(kf::Engine& engine) { return kf::engineShared<ClassWide>(engine); }

void nowLoading::start() {
    // The flag outlives the scene that raised it; without this reset the new overlay would fade in
    // at once.
    canFade(engine()) = false;
    fadeFlag = false;
    transform().setPosition({0.0f, kHiddenHeight, 0.0f});
    setAlpha(0.0f);
}

void nowLoading::update() {
    if (canFade(engine()) && !fadeFlag) {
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
    // The last fade step can overshoot: t at 0.98 plus 0.04 gives 1.02, which is capped at 1.
    if (auto* renderer = object().get<kf::MeshRenderer>()) renderer->material().colour.a = std::min(alpha, 1.0f);
}

}  // namespace keepfall
