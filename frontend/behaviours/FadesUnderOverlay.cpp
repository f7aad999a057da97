/*
 * Late each frame the group's alpha becomes one minus the overlay material's alpha: 0.3 there
 * leaves 0.7 here.
 */
#include "frontend/behaviours/FadesUnderOverlay.h"

#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"

namespace keepfall {

void FadesUnderOverlay::lateUpdate() {
    const kf::Object* cover = overlay.get();
    const kf::MeshRenderer* mesh = cover ? cover->get<kf::MeshRenderer>() : nullptr;
    kf::ui::CanvasGroup* group = object().get<kf::ui::CanvasGroup>();
    // With the overlay, its mesh or the group missing, the alpha stays as last set.
    if (!mesh || !group) return;
    group->setAlpha(1.0f - mesh->material().colour.a);
}

}  // namespace keepfall
