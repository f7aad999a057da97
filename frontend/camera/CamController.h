#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// The battle camera's settings, class-wide: one value each per engine for its
// run, 0 until the settings panel has loaded them from the store. The arrow
// buttons pan at `movespeed` world units per second of game time; the wheel
// and pinch zoom (CameraZoom) move `zoomSpeed` world units a notch; the other
// two are kept for the settings panel, no camera motion reads them.
//
// A scene without the settings panel (the duel) still needs them: when the
// component starts and nothing has loaded them yet in this run, it takes the
// values the panel last stored, or `defaults` (the panel's own scene values)
// where the store holds none yet.
class CamController : public kf::ComponentOf<CamController> {
public:
    struct ClassWide {
        float movespeed = 0.0f;
        float zoomSpeed = 0.0f;
        float mouseSensitivity = 0.0f;
        float clampAngle = 0.0f;
    };
    static ClassWide& classWide(kf::Engine& engine);
    static float& movespeed(kf::Engine& engine) { return classWide(engine).movespeed; }
    static float& zoomSpeed(kf::Engine& engine) { return classWide(engine).zoomSpeed; }
    static float& mouseSensitivity(kf::Engine& engine) { return classWide(engine).mouseSensitivity; }
    static float& clampAngle(kf::Engine& engine) { return classWide(engine).clampAngle; }

    ClassWide defaults;

    void start() override;
};

}  // namespace keepfall
