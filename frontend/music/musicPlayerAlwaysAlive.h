#pragma once
#include "platform/core/Component.h"

namespace kf {
class Prefab;
}

namespace keepfall {

// Creates the one music player of an engine's run: the first of these created
// in an engine makes a copy of `musicPlayerObject` at its own place, named
// "musicPlayerStatic" and kept across scene loads; every later one does nothing.
class musicPlayerAlwaysAlive : public kf::ComponentOf<musicPlayerAlwaysAlive> {
public:
    static constexpr const char* kPlayerName = "musicPlayerStatic";

    const kf::Prefab* musicPlayerObject = nullptr;
    // The music player has been created. One value per engine for its run.
    struct ClassWide {
        bool initFirstInstance = false;
    };
    static ClassWide& classWide(kf::Engine& engine);
    static bool& initFirstInstance(kf::Engine& engine) { return classWide(engine).initFirstInstance; }

    void awake() override;
};

}  // namespace keepfall
