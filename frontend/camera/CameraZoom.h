#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace keepfall {

// The mouse wheel and a two-finger pinch bring the camera on this object
// nearer the ground or take it farther, along its view: its distance to the
// ground (the plane y = 0) straight ahead stays within `nearest` and
// `farthest`. A wheel notch, or a pinch widening or narrowing by
// `pinchPixelsPerNotch`, moves it CamController::zoomSpeed(engine) world units (0, and
// so no zoom, until the settings have loaded). The rectangle the camera is kept
// in (the markers of CameraBorderRestrict and the bounds of CameraBehaviors on
// the same object) moves with it, so the pan reaches the same ground at every
// zoom. A wheel or a finger over the interface is the interface's.
class CameraZoom : public kf::ComponentOf<CameraZoom> {
public:
    float nearest = 40.0f;
    float farthest = 120.0f;
    float pinchPixelsPerNotch = 40.0f;

    void update() override;

    // Straight ahead to the ground; nothing while the camera does not look down.
    std::optional<float> distance() const;

private:
    float wheelNotches() const;
    float pinchNotches();  // remembers the fingers' span for the next frame
    void moveBy(glm::vec3 offset);

    std::optional<float> pinchSpan_;
};

}  // namespace keepfall
