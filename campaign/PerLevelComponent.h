#pragma once
#include <string>

#include "platform/core/Component.h"

namespace keepfall {

// Base of the battle-scene components that dress the scene for the stored
// level. Each reads the level once, when it is created, and keeps that
// choice for the whole battle.
class PerLevelComponent : public kf::Component {
public:
    std::string unlockedLevell;  // the stored level text
    int nextLevell = 0;          // the level number

protected:
    // Reads the level through GetCurrentLevelFromPrefs; without a store the
    // level stays 0, which no level uses.
    void readLevel();
};

}  // namespace keepfall
