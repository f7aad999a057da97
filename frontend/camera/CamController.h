#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// The battle camera's settings, class-wide: one value each for the program
// run, 0 until the settings panel has loaded them from the store. The arrow
// buttons pan at `movespeed` world units per second of game time; the wheel
// and pinch zoom (CameraZoom) move `zoomSpeed` world units a notch; the other
// two are kept for the settings panel, no camera motion reads them.
class CamController : public kf::ComponentOf<CamController> {
public:
    static inline float movespeed = 0.0f;
    static inline float zoomSpeed = 0.0f;
    static inline float mouseSensitivity = 0.0f;
    static inline float clampAngle = 0.0f;
};

}  // namespace keepfall
