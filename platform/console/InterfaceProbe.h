#pragma once
#include <optional>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/console/Console.h"
#include "platform/ui/Rect.h"

namespace kf {

// What the console can tell of an interface element and where it shows:
// `get` reports texts, image colours and fills, slider values, whether a
// button can be pressed, a panel's opacity and where each element shows on
// the screen; `press` aims at the middle of an element's screen rectangle.
void describeInterface(Object& object, nlohmann::json& out);
// Where an object shows on the screen, in pixels from the bottom left: a
// screen element's rectangle; an element of a board in the scene, or a scene
// tap button's collider (a menu's flat button), as the main camera shows it.
std::optional<ui::Rect> screenRectOf(const Object& object);
std::optional<glm::vec2> interfacePoint(Object& object);
// `text NAME`: the element's own text, or that of its child named "Text".
nlohmann::json readText(Console& console, const Console::Args& args);
void addInterfaceProbes(Console& console);

}  // namespace kf
