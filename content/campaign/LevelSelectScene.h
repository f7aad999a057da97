#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

// Level select, "levelselect": three pages of 25 numbered level buttons with
// lock covers over the levels not yet open, the page buttons, the duel button,
// a tap sound and the loading overlay.
void registerLevelSelectScene(kf::Engine& engine);
void buildLevelSelect(kf::Engine& engine);

}  // namespace keepfall
