/*
 * Fetches the level as text and as number from one store, for derived components to call in awake
 * before they use either field.
 */
#include "campaign/PerLevelComponent.h"

#include "campaign/GetCurrentLevelFromPrefs.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

void PerLevelComponent::readLevel() {
    const kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    if (!store) return;
    unlockedLevell = GetCurrentLevelFromPrefs::levelText(*store);
    nextLevell = GetCurrentLevelFromPrefs::level(*store);
}

}  // namespace keepfall
