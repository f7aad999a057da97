/*
 * Builds a new black cover on its own canvas at each scene load and hands the clearing to a FadeIn
 * component.
 */
#include "frontend/ScreenFade.h"

#include "frontend/behaviours/FadeIn.h"
#include "platform/core/Engine.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Image.h"

namespace keepfall {

void ScreenFade::sceneLoaded(kf::Engine& engine) {
    kf::Object& canvas = kf::ui::canvas(engine.scene(), "Screen fade", {1280.0f, 720.0f}, kSortOrder);
    kf::ui::Image& cover = kf::ui::image(canvas, "Cover", kf::ui::Placement::fill(), {0.0f, 0.0f, 0.0f, 1.0f});
    // Otherwise the cover would catch clicks meant for the canvases below.
    cover.raycastTarget = false;
    canvas.add<FadeIn>().seconds = kSeconds;
}

}  // namespace keepfall
