#pragma once
#include <array>

#include "keys/StoredKeys.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// The lock covers of level select. Level N+1 opens once level N is won; level
// 1 is always open and has no cover. The covers lie in front of their buttons
// and catch the taps meant for a locked level.
class MenuLevelLock : public kf::ComponentOf<MenuLevelLock> {
public:
    static constexpr int kLevels = keys::kLastLevel;

    // level2Unlocked .. level75Unlocked: the cover of level N is levelUnlocked[N - 2].
    std::array<kf::ObjectRef, kLevels - 1> levelUnlocked;
    // levelReached1 .. levelReached75: "SavedLevelN" as read when the scene started, at [N - 1].
    std::array<int, kLevels> levelReached{};

    // The cover of level 2 .. 75.
    kf::ObjectRef& cover(int level) { return levelUnlocked[std::size_t(level - 2)]; }

    void start() override;
    void update() override;
};

}  // namespace keepfall
