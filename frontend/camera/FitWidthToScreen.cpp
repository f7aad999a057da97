/*
 * Works out from the current aspect how large a view the kept width needs and takes the larger of
 * that and the scene's own. The scene's values are saved once at the start, so a window made wide
 * again gets its first view back.
 */
#include "frontend/camera/FitWidthToScreen.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"

namespace keepfall {

void FitWidthToScreen::start() {
    if (const kf::Camera* camera = object().get<kf::Camera>()) {
        sceneSize_ = camera->orthographicSize;
        sceneFieldOfView_ = camera->fieldOfView;
    }
    lateUpdate();
}

// Runs every frame: a window can change its shape at any time.
void FitWidthToScreen::lateUpdate() {
    kf::Camera* camera = object().get<kf::Camera>();
    if (!camera) return;
    const float aspect = camera->aspect();
    if (aspect <= 0.0f) return;
    const float width = aspect < 1.0f && tallHalfWidth > 0.0f ? tallHalfWidth : halfWidth;
    if (camera->orthographic) {
        // The orthographic size is half the view's height: a half width of 10 at aspect 0.5 needs
        // 20.
        camera->orthographicSize = std::max(sceneSize_, width / aspect);
        return;
    }
    // Width over aspect is the half height needed at `distance`, and its arctangent half the
    // vertical angle: 10 at distance 10 and aspect 1 gives 90 degrees.
    const float needed = glm::degrees(2.0f * std::atan(width / (distance * aspect)));
    camera->fieldOfView = std::max(sceneFieldOfView_, needed);
}

}  // namespace keepfall
