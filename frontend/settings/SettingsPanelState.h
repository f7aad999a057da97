#pragma once
#include "platform/core/Object.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// The open settings panel, class-wide. The front end's `Settings` component
// derives from this and sets `settingsMenu` to its "Settings menu content";
// until then the panel counts as closed.
struct SettingsPanelState {
    static inline kf::ObjectRef settingsMenu;

    // Whether the settings panel is shown now.
    static bool open() {
        const kf::Object* menu = settingsMenu.get();
        return menu && menu->activeSelf();
    }
};

}  // namespace keepfall
