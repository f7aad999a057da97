#pragma once

#include "frontend/camera/CamController.h"

namespace kf {
class Engine;
class Object;
}  // namespace kf

namespace keepfall {

// The front end's part of the single-player battle scene: the pause menu (back
// key), the settings panel and its button, the camera controller with its
// border markers and keyboard pan, and, on a touch screen (or with --touch),
// the object "Mobile" with the touch layout. Call it at the end of the battle
// scene's builder, once the battle's own objects ("Start panel", "Unit shop",
// the main camera) exist.
void buildBattleFrontEnd(kf::Engine& engine);

// The settings panel's camera values before the player has stored any: its sliders' scene values.
inline constexpr CamController::ClassWide kCameraDefaults{30.0f, 5.0f, 2.0f, 80.0f};

// The wheel and pinch zoom on a battle camera: from where it stands now (the
// whole field in view) down to a few ranks of units.
void addCameraZoom(kf::Object& view);

}  // namespace keepfall
