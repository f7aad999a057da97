#include "campaign/MenuLevelLock.h"

#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

void MenuLevelLock::start() {
    const kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    if (!store) return;
    for (int level = 1; level <= kLevels; ++level) levelReached[std::size_t(level - 1)] = store->getInt(keys::savedLevel(level));
}

void MenuLevelLock::update() {
    // A won level opens the next; winning the last one opens nothing.
    for (int level = 1; level < kLevels; ++level)
        if (levelReached[std::size_t(level - 1)] == 1)
            kf::setShown(cover(level + 1), false);
}

}  // namespace keepfall
