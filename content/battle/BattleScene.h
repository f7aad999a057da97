#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

// The campaign battle scene "scene1": registers its templates and adds the scene.
inline constexpr const char* kBattleScene = "scene1";
void registerBattleScene(kf::Engine& engine);

}  // namespace keepfall
