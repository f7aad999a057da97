#include "frontend/settings/ControlKeys.h"

#include "platform/config/GameSettings.h"
#include "platform/core/Engine.h"

namespace keepfall {

kf::Key controlKey(kf::Engine& engine, kf::Control control) {
    const auto* settings = engine.service<kf::GameSettings>();
    return settings ? settings->keys.key(control) : kf::controlInfo(control).defaultKey;
}

bool controlPressed(kf::Engine& engine, kf::Control control) {
    return engine.input().getKeyDown(controlKey(engine, control));
}

}  // namespace keepfall
