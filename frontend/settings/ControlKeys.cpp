/*
 * Looks a control's key up at each call and ignores presses while the settings panel is open.
 */
#include "frontend/settings/ControlKeys.h"

#include "frontend/settings/SettingsPanelState.h"
#include "platform/config/GameSettings.h"
#include "platform/core/Engine.h"

namespace keepfall {

kf::Key controlKey(kf::Engine& engine, kf::Control control) {
    const auto* settings = engine.service<kf::GameSettings>();
    // Without a settings service the control's built-in default key applies.
    return settings ? settings->keys.key(control) : kf::controlInfo(control).defaultKey;
}

bool controlPressed(kf::Engine& engine, kf::Control control) {
    return !SettingsPanelState::open(engine) && engine.input().getKeyDown(controlKey(engine, control));
}

}  // namespace keepfall
