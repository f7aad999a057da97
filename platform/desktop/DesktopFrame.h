#pragma once
#include <memory>

#include <glm/glm.hpp>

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
// views, then the interface canvases and the immediate-mode overlay on top.
// Needs a current GL context; throws std::runtime_error when a shader fails.
class DesktopFrame {
public:
    explicit DesktopFrame(Engine& engine);
    ~DesktopFrame();

    FrameStats draw(glm::ivec2 size);

private:
    Engine& engine_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
};

}  // namespace kf
