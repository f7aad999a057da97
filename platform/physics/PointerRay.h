#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Camera.h"
#include "platform/physics/RaycastHit.h"

namespace kf {

class Engine;

// What a player points at: the first collider on the ray from a camera through
// a screen pixel (origin bottom left), cast into the engine's physics. Nothing
// without the camera or the physics. `ray`, when given, receives the ray cast.
//
//   if (const auto hit = kf::hitUnderPointer(engine()))
//       if (hit->object->tag() == "Battle ground") ...
std::optional<RaycastHit> hitThrough(Engine& engine, const Camera* camera, glm::vec2 pixel, Ray* ray = nullptr);

// Under the pointer (the mouse, or the first touch acting as it) through the scene's main camera.
std::optional<RaycastHit> hitUnderPointer(Engine& engine);

}  // namespace kf
