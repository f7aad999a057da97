#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Camera.h"
#include "platform/physics/RaycastHit.h"

namespace kf {
class Engine;
class Input;
class Object;
}  // namespace kf

namespace keepfall {

// The tap buttons of every menu scene (main menu, quit panel, mode choice,
// level select). A button is a flat object with a collider, known by its name.
// A tap (the first touch ending this frame) or a release of the primary mouse
// button becomes a ray from the main camera; the first collider the ray hits
// is the pressed button. A second finger is ignored.
//
// Keep one in the menu component and poll it once a frame:
//
//   keepfall::TapButtons taps;   // taps.ray, taps.hitInfo: the last cast
//   void update() override {
//       if (kf::Object* pressed = taps.poll(engine())) {
//           objectTapped = pressed;
//           if (pressed->name() == "MenuButton_01") ...
//       }
//   }
//
// Needs a kf::PhysicsWorld in the engine and a camera in the scene; without
// either no button is ever pressed.
struct TapButtons {
    kf::Ray ray;
    std::optional<kf::RaycastHit> hitInfo;

    // The screen point of this frame's tap or click, if there is one.
    static std::optional<glm::vec2> tapPoint(const kf::Input& input);
    // The object pressed this frame, or nullptr. Keeps the ray and the hit
    // of a frame with a tap in `ray` and `hitInfo`.
    kf::Object* poll(kf::Engine& engine);
};

}  // namespace keepfall
