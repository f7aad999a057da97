/*
 * Creates the persistent music player once per engine, guarded by a flag that outlives scenes.
 */
#include "frontend/music/musicPlayerAlwaysAlive.h"

#include "platform/core/EngineShared.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"

namespace keepfall {

musicPlayerAlwaysAlive::ClassWide& musicPlayerAlwaysAlive::classWide(kf::Engine& engine) {
    return kf::engineShared<ClassWide>(engine);
}

void musicPlayerAlwaysAlive::awake() {
    bool& made = initFirstInstance(engine());
    // A missing prefab leaves the flag clear, so a later instance that has one can still create
    // the player.
    if (made || !musicPlayerObject) return;
    made = true;
    kf::Object& player = scene().instantiate(*musicPlayerObject, transform().position(), transform().rotation());
    player.setName(kPlayerName);
    // The flag stays set across scenes, so a player lost with its scene would not be made again.
    player.setPersistent(true);
}

}  // namespace keepfall
