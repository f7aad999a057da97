/*
 * Queues pointer events on the scripted input and runs frames so that each is handled before the
 * next call. Taps and element clicks both reduce to a screen point for clickAt; their result tells
 * that a target was found, not that it reacted.
 */
#include "campaign/ScriptedPointer.h"

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace keepfall {

ScriptedPointer::ScriptedPointer(kf::Engine& engine, kf::ScriptedInput& input, double step)
    : engine_(engine), input_(input), step_(step) {}

void ScriptedPointer::frames(int n) {
    for (int i = 0; i < n; ++i) engine_.frame(step_);
}

void ScriptedPointer::clickAt(glm::vec2 pixel) {
    input_.next(kf::ScriptedInput::mouseMove(pixel));
    input_.next(kf::ScriptedInput::mouseDown(pixel));
    // Press and release get separate frames, so the button is seen held before it is let go.
    frames(1);
    input_.next(kf::ScriptedInput::mouseUp(pixel));
    frames(1);
}

bool ScriptedPointer::tapObject(const std::string& name) {
    const kf::Object* target = engine_.scene().find(name);
    const kf::Camera* camera = kf::Camera::main(engine_.scene());
    if (!target || !camera) return false;
    clickAt(glm::vec2(camera->worldToScreenPoint(target->transform().position())));
    return true;
}

bool ScriptedPointer::clickElement(const kf::Object* element) {
    const auto* rect = element ? element->get<kf::ui::RectTransform>() : nullptr;
    // A null element fails here too, so the name overload can pass on a failed lookup.
    if (!rect) return false;
    clickAt(rect->screenRect().center());
    return true;
}

bool ScriptedPointer::clickElement(const std::string& name) { return clickElement(engine_.scene().find(name)); }

}  // namespace keepfall
