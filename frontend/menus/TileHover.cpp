/*
 * Eases a tile's glow towards 1 while the mouse ray hits it and back to 0 otherwise, then writes
 * the scaled resting colour to the mesh material. The resting colour has to be captured in start,
 * before update brightens it.
 */
#include "frontend/menus/TileHover.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PointerRay.h"
#include "platform/render/MeshRenderer.h"

namespace keepfall {

void TileHover::start() {
    if (auto* mesh = object().get<kf::MeshRenderer>()) restColour_ = mesh->material().colour;
}

bool TileHover::pointedAt() const {
    if (engine().input().touchCount() != 0) return false;
    const auto hit = kf::hitUnderPointer(engine());
    return hit && hit->object == &object();
}

void TileHover::update() {
    lit_ = pointedAt();
    const float target = lit_ ? 1.0f : 0.0f;
    if (glow_ == target) return;
    const float dt = engine().clock().unscaledDeltaTime();
    // The exponential keeps the pace independent of frame rate: at 0.06 s, a 0.016 s frame covers
    // about 23% of the remaining gap. A zero or negative easeSeconds jumps straight to the target.
    glow_ += (target - glow_) * (easeSeconds > 0.0f ? 1.0f - std::exp(-dt / easeSeconds) : 1.0f);
    // The curve only approaches its target; snapping lets the equality test above end the colour
    // writes.
    if (std::abs(target - glow_) < 0.02f) glow_ = target;
    showGlow();
}

void TileHover::showGlow() {
    auto* mesh = object().get<kf::MeshRenderer>();
    if (!mesh) return;
    const float gain = 1.0f + (brighten - 1.0f) * glow_;
    // Channels are capped at 1 and alpha is kept: with brighten 1.3, a 0.9 channel at full glow
    // would be 1.17 and becomes 1.
    mesh->material().colour = glm::vec4(glm::min(glm::vec3(restColour_) * gain, glm::vec3(1.0f)), restColour_.a);
}

}  // namespace keepfall
