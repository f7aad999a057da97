#pragma once
#include <optional>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace kf {

class Object;
class Console;

// What the console can tell of an interface element and where it shows:
// `get` reports texts, image colours and fills, slider values, whether a
// button can be pressed and a panel's opacity; `press` aims at the middle of
// an element's screen rectangle.
void describeInterface(Object& object, nlohmann::json& out);
std::optional<glm::vec2> interfacePoint(Object& object);
void addInterfaceProbes(Console& console);

}  // namespace kf
