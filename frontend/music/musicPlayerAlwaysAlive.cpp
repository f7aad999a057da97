/*
 * Guards the creation of the music player with a static flag that outlives scenes.
 */
#include "frontend/music/musicPlayerAlwaysAlive.h"

#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"

namespace keepfall {

void musicPlayerAlwaysAlive::awake() {
    // Without a prefab the flag stays unset, so a later instance can still create the player.
    if (initFirstInstance || !musicPlayerObject) return;
    initFirstInstance = true;
    kf::Object& player = scene().instantiate(*musicPlayerObject, transform().position(), transform().rotation());
    player.setName(kPlayerName);
    player.setPersistent(true);
}

}  // namespace keepfall
