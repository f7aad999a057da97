#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace kf {
class Engine;
}

namespace keepfall {

// Where a world point shows on screen through the main camera, in pixels,
// when it is in view and no interface element covers it: a point a built-in
// player can click as a person would.
std::optional<glm::vec2> freeScreenPoint(kf::Engine& engine, const glm::vec3& world);

}  // namespace keepfall
