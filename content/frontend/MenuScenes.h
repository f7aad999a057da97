#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

// The first scene (splash): register it before any other scene, so that it is
// scene-list index 0. Its name is "splash"; nothing loads it by name.
void registerSplashScene(kf::Engine& engine);
// The main menu "menu", the quit panel "quit" and the mode choice "modeselect".
void registerMenuScenes(kf::Engine& engine);

}  // namespace keepfall
