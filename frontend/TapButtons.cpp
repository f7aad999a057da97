#include "frontend/TapButtons.h"

#include "platform/core/Engine.h"
#include "platform/physics/PointerRay.h"

namespace keepfall {

std::optional<glm::vec2> TapButtons::tapPoint(const kf::Input& input) {
    // Only the first touch counts, and only in the frame it ends.
    if (const kf::Touch* first = input.touch(0); first && first->phase == kf::TouchPhase::Ended) return first->position;
    if (input.getMouseButtonUp(0)) return input.mousePosition();
    return std::nullopt;
}

kf::Object* TapButtons::poll(kf::Engine& engine) {
    const auto point = tapPoint(engine.input());
    if (!point) return nullptr;
    hitInfo = kf::hitThrough(engine, kf::Camera::main(engine.scene()), *point, &ray);
    return hitInfo ? hitInfo->object.get() : nullptr;
}

}  // namespace keepfall
