#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/desktop/FrameTarget.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/UiRenderer.h"

namespace kf {

class Engine;

struct FrameStats {
    RenderStats scene;
    int uiDrawCalls = 0;
    int drawCalls() const { return scene.drawCalls + uiDrawCalls; }
};

// Everything drawn for one frame after the engine's update: the cameras' 3D
// views, then the interface canvases and the immediate-mode overlay on top,
// at the anti-aliasing the quality settings hold (none without them), ready
// in the window's back buffer to be shown or read.
// Needs a current GL context; throws std::runtime_error when a shader fails.
class DesktopFrame {
public:
    explicit DesktopFrame(Engine& engine);
    ~DesktopFrame();

    FrameStats draw(glm::ivec2 size);
    // Samples per pixel of the last frame drawn (0: none).
    int samples() const { return target_->samples(); }

private:
    Engine& engine_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<FrameTarget> target_;
};

}  // namespace kf
