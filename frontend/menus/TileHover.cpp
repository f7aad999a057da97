#include "frontend/menus/TileHover.h"

#include "platform/core/Engine.h"
#include "platform/physics/PointerRay.h"
#include "platform/render/MeshRenderer.h"

namespace keepfall {

void TileHover::start() {
    if (auto* mesh = object().get<kf::MeshRenderer>()) restColour_ = mesh->material().colour;
}

void TileHover::update() {
    bool over = false;
    if (engine().input().touchCount() == 0)
        if (const auto hit = kf::hitUnderPointer(engine())) over = hit->object == &object();
    if (over == lit_) return;
    lit_ = over;
    auto* mesh = object().get<kf::MeshRenderer>();
    if (!mesh) return;
    const glm::vec3 rgb = over ? glm::min(glm::vec3(restColour_) * brighten, glm::vec3(1.0f)) : glm::vec3(restColour_);
    mesh->material().colour = glm::vec4(rgb, restColour_.a);
}

}  // namespace keepfall
