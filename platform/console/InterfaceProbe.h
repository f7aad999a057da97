#pragma once
#include <optional>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/console/Console.h"

namespace kf {

// What the console can tell of an interface element and where it shows:
// `get` reports texts, image colours and fills, slider values, whether a
// button can be pressed and a panel's opacity; `press` aims at the middle of
// an element's screen rectangle.
void describeInterface(Object& object, nlohmann::json& out);
std::optional<glm::vec2> interfacePoint(Object& object);
// `text NAME`: the element's own text, or that of its child named "Text".
nlohmann::json readText(Console& console, const Console::Args& args);
void addInterfaceProbes(Console& console);

}  // namespace kf
