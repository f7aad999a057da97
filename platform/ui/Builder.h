#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Alignment.h"
#include "platform/ui/Placement.h"

namespace kf {
class Object;
class Scene;
}  // namespace kf

namespace kf::ui {

class Button;
class Canvas;
class Dropdown;
class Image;
class InputField;
class Slider;
class Text;
class Toggle;

// Terse construction of interface trees for scene and template builders.
// Every builder creates a child object of `parent` (a scene object or a
// template's object) with a RectTransform placed by `at`, and returns the
// new widget; `widget.object()` is the new object.
//
//   Object& root = ui::canvas(scene, "Canvas");
//   Object& start = ui::panel(root, "Start panel", Placement::fill());
//   ui::label(start, "Mission text", "Destroy castle of the opponent", Placement::centered({600, 60}), 32);
//   ui::button(start, "Start", "Start", Placement::at({0.5f, 0}, {0, 40}, {200, 50}), [&] { ... });

// A screen-space root canvas (ScaleWithScreenSize at the reference resolution).
Object& canvas(Scene& scene, std::string name, glm::vec2 referenceResolution = {1280.0f, 720.0f}, int sortOrder = 0);
// Makes an existing object a screen-space root canvas (a template's root).
Canvas& addCanvas(Object& object, glm::vec2 referenceResolution = {1280.0f, 720.0f}, int sortOrder = 0);
// A world-space canvas board of the given size in world units (a unit's health bar).
Canvas& worldCanvas(Object& parent, std::string name, glm::vec2 size);

// An empty element (a container, a layout group's holder).
Object& element(Object& parent, std::string name, const Placement& at);
// An element with a plain coloured background image.
Object& panel(Object& parent, std::string name, const Placement& at, glm::vec4 colour = {0.0f, 0.0f, 0.0f, 0.5f});
Image& image(Object& parent, std::string name, const Placement& at, glm::vec4 colour = glm::vec4(1.0f), std::string sprite = {});
Text& label(Object& parent, std::string name, std::string text, const Placement& at, int fontSize = 20,
            Alignment alignment = Alignment::MiddleCenter, glm::vec4 colour = glm::vec4(1.0f));
// An image button with a child "Text" caption (empty caption: no child).
Button& button(Object& parent, std::string name, std::string caption, const Placement& at,
               std::function<void()> onClick = {}, glm::vec4 colour = glm::vec4(1.0f));
// A slider with a "Background", a "Fill" and a "Handle".
Slider& slider(Object& parent, std::string name, const Placement& at, float min, float max, float value);
// A toggle: a clear hit area with a "Background" box, its "Checkmark" and a "Label".
Toggle& toggle(Object& parent, std::string name, std::string caption, const Placement& at, bool on);
// A dropdown with its "Label".
Dropdown& dropdown(Object& parent, std::string name, const Placement& at, std::vector<std::string> options, int value = 0);
// An input field with its "Text", "Placeholder" and "Count" (of its character limit).
InputField& inputField(Object& parent, std::string name, const Placement& at, std::string placeholder = {});

}  // namespace kf::ui
