/*
 * Keeps the words for sending units and for deploying again in one place: selectionModeHint builds
 * its sentence from selectionWays, which for touch borrows the captions of the buttons themselves.
 */
#include "content/frontend/SelectionControls.h"

#include <glm/glm.hpp>

#include "content/frontend/HudLook.h"
#include "frontend/settings/ControlKeys.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace keepfall::hud {

std::string tapCaption(bool moveSwitch) { return moveSwitch ? "Tap: move" : "Tap: select"; }

SelectionWays selectionWays(kf::Engine& engine, bool touch) {
    if (touch) return {tapCaption(true), kDeployCaption};
    return {"right click", kf::keyLabel(controlKey(engine, kf::Control::SelectionMode))};
}

std::string selectionModeHint(kf::Engine& engine, bool touch) {
    const SelectionWays ways = selectionWays(engine, touch);
    return "Selection mode: drag to select, " + ways.send + " to send. " + ways.deployAgain + " to deploy again";
}

kf::ui::Button& tapSwitch(kf::Object& group, const bool& moveSwitch, std::function<void()> flip,
                          const kf::ui::Placement& at) {
    kf::ui::Button& b = hud::button(group, "Switch selection mode button", tapCaption(moveSwitch), at, {}, glm::vec4(1.0f));
    // flip must change the variable behind moveSwitch, since the caption is set from it right
    // afterwards. The handler keeps the reference, so that variable has to outlive the button.
    b.onClick.add([flip = std::move(flip), caption = kf::Ref<kf::ui::Text>(b.object().getInChildren<kf::ui::Text>()),
                   &moveSwitch] {
        flip();
        if (caption) caption->text = tapCaption(moveSwitch);
    });
    return b;
}

}  // namespace keepfall::hud
