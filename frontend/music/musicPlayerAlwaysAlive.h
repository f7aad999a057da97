#pragma once
#include "platform/core/Component.h"

namespace kf {
class Prefab;
}

namespace keepfall {

// Creates the one music player of the program run: the first of these created
// makes a copy of `musicPlayerObject` at its own place, named
// "musicPlayerStatic" and kept across scene loads; every later one does nothing.
class musicPlayerAlwaysAlive : public kf::ComponentOf<musicPlayerAlwaysAlive> {
public:
    static constexpr const char* kPlayerName = "musicPlayerStatic";

    const kf::Prefab* musicPlayerObject = nullptr;
    // The music player has been created. One value for the program run.
    static inline bool initFirstInstance = false;

    void awake() override;
};

}  // namespace keepfall
