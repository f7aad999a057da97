#pragma once
#include <string>

#include <glm/glm.hpp>

namespace kf {
class Engine;
class Object;
class ScriptedInput;
}  // namespace kf

namespace keepfall {

// Presses and clicks given one at a time, each played out over its frames
// before the next: how the headless runs walk menus and panels as a person would.
class ScriptedPointer {
public:
    ScriptedPointer(kf::Engine& engine, kf::ScriptedInput& input, double step);

    void frames(int n);
    // The primary button down and up at a screen point, one frame each.
    void clickAt(glm::vec2 pixel);
    // A tap on a flat 3D button as the main camera shows it.
    bool tapObject(const std::string& name);
    // A click on an interface element where it shows on screen.
    bool clickElement(const kf::Object* element);
    bool clickElement(const std::string& name);

    kf::Engine& engine() const { return engine_; }
    double step() const { return step_; }

private:
    kf::Engine& engine_;
    kf::ScriptedInput& input_;
    double step_;
};

}  // namespace keepfall
