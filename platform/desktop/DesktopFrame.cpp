/*
 * Draws a frame through one FrameTarget: begin chooses the framebuffer, the scene is rendered into
 * it, the interface goes on top using the camera the scene renderer reports, and resolve comes
 * last so that both passes reach the window's buffer.
 */
#include "platform/desktop/DesktopFrame.h"

#include "platform/core/Engine.h"
#include "platform/render/QualitySettings.h"

namespace kf {

DesktopFrame::DesktopFrame(Engine& engine)
    : engine_(engine),
      scene_(std::make_unique<SceneRenderer>()),
      ui_(std::make_unique<UiRenderer>()),
      target_(std::make_unique<FrameTarget>()) {}

DesktopFrame::~DesktopFrame() = default;

FrameStats DesktopFrame::draw(glm::ivec2 size) {
    const QualitySettings* quality = engine_.service<QualitySettings>();
    target_->begin(size, quality ? quality->antiAliasing : QualityOptions{}.antiAliasing);
    FrameStats stats;
    stats.scene = scene_->render(engine_, size, target_->framebuffer());
    stats.uiDrawCalls = ui_->render(engine_, size, scene_->mainCamera());
    target_->resolve();
    return stats;
}

}  // namespace kf
