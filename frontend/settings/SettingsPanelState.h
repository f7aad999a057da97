#pragma once
#include "platform/core/Object.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Engine;
}

namespace keepfall {

// The open settings panel, class-wide: one per engine. The front end's
// `Settings` component derives from this and sets `settingsMenu` to its
// "Settings menu content"; until then the panel counts as closed.
struct SettingsPanelState {
    struct ClassWide {
        kf::ObjectRef settingsMenu;
    };
    static ClassWide& classWide(kf::Engine& engine);
    static kf::ObjectRef& settingsMenu(kf::Engine& engine) { return classWide(engine).settingsMenu; }

    // Whether the settings panel is shown now.
    static bool open(kf::Engine& engine) {
        const kf::Object* menu = settingsMenu(engine).get();
        return menu && menu->activeSelf();
    }
};

}  // namespace keepfall
