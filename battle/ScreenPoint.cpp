/*
 * Projects a world point through the main camera and returns it only if it passes the view test
 * and then an interface raycast.
 */
#include "battle/ScreenPoint.h"

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"

namespace keepfall {

std::optional<glm::vec2> freeScreenPoint(kf::Engine& engine, const glm::vec3& world) {
    const kf::Camera* camera = kf::Camera::main(engine.scene());
    if (!camera) return std::nullopt;
    const glm::vec3 p = camera->worldToScreenPoint(world);
    const kf::Screen& screen = engine.screen();
    // Depth is tested too, since a point behind the camera can still project inside the screen's
    // bounds.
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > float(screen.width) || p.y > float(screen.height))
        return std::nullopt;
    const auto* events = engine.service<kf::ui::EventSystem>();
    if (events && !events->raycastAll(glm::vec2(p)).empty()) return std::nullopt;  // the interface covers it
    return glm::vec2(p);
}

}  // namespace keepfall
