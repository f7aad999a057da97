/*
 * Keeps one log per engine in its service registry and reads game time from the engine's clock.
 */
#include "duel/RefusalLog.h"

#include <memory>

#include "platform/core/Engine.h"

namespace keepfall::duel {

RefusalLog& RefusalLog::of(kf::Engine& engine) {
    if (RefusalLog* log = engine.service<RefusalLog>()) return *log;
    auto log = std::make_shared<RefusalLog>(engine);
    // Taken before the move below empties the pointer.
    RefusalLog& ref = *log;
    engine.provide<RefusalLog>(std::move(log));
    return ref;
}

double RefusalLog::now() const { return engine_.clock().time(); }

}  // namespace keepfall::duel
