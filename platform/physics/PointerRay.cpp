/*
 * Casts a camera's ray through a pixel with no distance limit; the pointer variant only supplies
 * camera and pixel.
 */
#include "platform/physics/PointerRay.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace kf {

std::optional<RaycastHit> hitThrough(Engine& engine, const Camera* camera, glm::vec2 pixel, Ray* ray) {
    const auto* physics = engine.service<PhysicsWorld>();
    if (!camera || !physics) return std::nullopt;
    const Ray cast = camera->screenPointToRay(pixel);
    // Filled even when the cast then misses, but left untouched by the early return above.
    if (ray) *ray = cast;
    return physics->raycast(cast);
}

std::optional<RaycastHit> hitUnderPointer(Engine& engine) {
    return hitThrough(engine, Camera::main(engine.scene()), engine.input().mousePosition());
}

}  // namespace kf
