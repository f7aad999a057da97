/*
 * Gives each engine its own panel state through engineShared, not a global.
 */
#include "frontend/settings/SettingsPanelState.h"

#include "platform/core/EngineShared.h"

namespace keepfall {

SettingsPanelState::ClassWide& SettingsPanelState::classWide(kf::Engine& engine) {
    return kf::engineShared<ClassWide>(engine);
}

}  // namespace keepfall
