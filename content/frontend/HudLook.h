#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/ObjectRef.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Placement.h"

namespace kf {
class Object;
class Scene;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace kf

namespace keepfall::hud {

// A press that reaches `component` through a handle, with `args`: once the
// scene has gone with the component, it does nothing.
template <typename T, typename Call, typename... Args>
std::function<void()> bind(T& component, Call call, Args... args) {
    return [ref = kf::Ref<T>(&component), call, args...] {
        if (T* c = ref.get()) std::invoke(call, *c, args...);
    };
}

// The battle interface's look, in the menus' colours: dark slate panels with
// rounded corners, gold buttons with a darker rim and bold dark captions,
// light bold labels with a dark edge so they read over the battlefield.

inline const glm::vec4 kPanel{0.07f, 0.09f, 0.15f, 0.86f};
inline const glm::vec4 kModal{0.07f, 0.09f, 0.15f, 1.0f};  // panels over the whole interface
// A screen-wide panel that lets the battlefield behind the menus show through.
inline const glm::vec4 kVeil{0.04f, 0.05f, 0.09f, 0.6f};
inline const glm::vec4 kButton{0.98f, 0.80f, 0.40f, 1.0f};
inline const glm::vec4 kGo{0.38f, 0.74f, 0.38f, 1.0f};
inline const glm::vec4 kDanger{0.86f, 0.36f, 0.30f, 1.0f};
inline const glm::vec4 kQuiet{0.64f, 0.69f, 0.78f, 1.0f};
inline const glm::vec4 kTitle{0.98f, 0.88f, 0.55f, 1.0f};
inline const glm::vec4 kText{0.96f, 0.96f, 0.94f, 1.0f};
inline const glm::vec4 kGold{1.0f, 0.84f, 0.30f, 1.0f};
inline const glm::vec4 kBackdrop{0.02f, 0.03f, 0.06f, 0.7f};  // dims what a modal panel covers

// A screen canvas for the game's 1280x720 layouts that keeps the whole layout
// on screen at any window size or shape.
kf::Object& canvas(kf::Scene& scene, const std::string& name, int sortOrder = 0);
// "Loading..." over the middle of the screen while a scene change is pending.
void loadingIndicator(kf::Scene& scene);
// A rounded panel.
kf::Object& panel(kf::Object& parent, const std::string& name, const kf::ui::Placement& at, glm::vec4 colour = kPanel);
// A panel that holds the interface beneath it still: a backdrop over the whole
// screen (named `name`, the object to show and hide) that takes every press
// outside the card, and the card in its middle (returned, named `name` + " card").
kf::Object& modal(kf::Object& parent, const std::string& name, glm::vec2 cardSize, glm::vec4 colour = kModal);
// A rounded button with a rim and a bold caption sized to its height.
kf::ui::Button& button(kf::Object& parent, const std::string& name, const std::string& caption,
                       const kf::ui::Placement& at, std::function<void()> onClick, glm::vec4 colour = kButton);
// A bold label with a dark edge.
kf::ui::Text& label(kf::Object& parent, const std::string& name, const std::string& text, const kf::ui::Placement& at,
                    int fontSize, kf::ui::Alignment alignment = kf::ui::Alignment::MiddleCenter, glm::vec4 colour = kText);

}  // namespace keepfall::hud
