#include "platform/desktop/DesktopFrame.h"

#include "platform/core/Engine.h"

namespace kf {

DesktopFrame::DesktopFrame(Engine& engine) : engine_(engine), scene_(std::make_unique<SceneRenderer>()), ui_(std::make_unique<UiRenderer>()) {}

DesktopFrame::~DesktopFrame() = default;

FrameStats DesktopFrame::draw(glm::ivec2 size) {
    FrameStats stats;
    stats.scene = scene_->render(engine_, size);
    stats.uiDrawCalls = ui_->render(engine_, size, scene_->mainCamera());
    return stats;
}

}  // namespace kf
