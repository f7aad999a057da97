#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

// The front end's part of the single-player battle scene: the pause menu (back
// key), the settings panel and its button, the camera controller with its
// border markers and keyboard pan, and, on a touch screen (or with --touch),
// the object "Mobile" with the touch layout. Call it at the end of the battle
// scene's builder, once the battle's own objects ("Start panel", "Unit shop",
// the main camera) exist.
void buildBattleFrontEnd(kf::Engine& engine);

}  // namespace keepfall
