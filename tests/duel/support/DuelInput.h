/*
 * Queues scripted events on one side's input and runs duel frames to play them, a press and its
 * release in separate frames.
 */
#pragma once
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "tests/support/TwoEngines.h"

namespace keepfall::duel::test {

// A person's keys and clicks on the duel interface, through the input path.
struct DuelInput {
    // Held by reference, so the two engines must outlive this helper.
    keepfall::test::TwoEngines& duel;

    void pressKey(keepfall::test::EngineSide& side, kf::Key key) {
        side.input.next(kf::ScriptedInput::keyDown(key));
        duel.frame();
        side.input.next(kf::ScriptedInput::keyUp(key));
        duel.frame();
    }
    // Looks the element up at each call and throws if the name is not in the scene; the object
    // found must have a RectTransform.
    static glm::vec2 centreOf(const keepfall::test::EngineSide& side, const std::string& element) {
        const kf::Object* o = side.scene().find(element);
        if (!o) throw std::runtime_error("no element " + element);
        return o->get<kf::ui::RectTransform>()->screenRect().center();
    }
    void pointAt(keepfall::test::EngineSide& side, glm::vec2 pixel) {
        side.input.next(kf::ScriptedInput::mouseMove(pixel));
        duel.frame();
    }
    void click(keepfall::test::EngineSide& side, glm::vec2 pixel) {
        // The move is queued ahead of the press, in the same frame, so the button goes down with
        // the pointer already there.
        side.input.next(kf::ScriptedInput::mouseMove(pixel));
        side.input.next(kf::ScriptedInput::mouseDown(pixel));
        duel.frame();
        side.input.next(kf::ScriptedInput::mouseUp(pixel));
        duel.frame();
    }
    // The centre is taken once, before the first frame: the release keeps the press's pixel even
    // if the element moves meanwhile.
    void click(keepfall::test::EngineSide& side, const std::string& element) { click(side, centreOf(side, element)); }
};

}  // namespace keepfall::duel::test
