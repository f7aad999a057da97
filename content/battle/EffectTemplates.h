#pragma once
#include <string>

#include <glm/glm.hpp>

namespace kf {
class Engine;
class Prefab;
}  // namespace kf

namespace keepfall {

// Short-lived things of the battle: arrows, blasts, puffs and rubble.
struct BattleEffects {
    const kf::Prefab* arrow;
    const kf::Prefab* explosion;
    const kf::Prefab* deployEffect;
    const kf::Prefab* playerDeath;
    const kf::Prefab* enemyDeath;
};

BattleEffects makeEffectTemplates(kf::Engine& engine);
// The broken remains of a castle part of this size and colour.
const kf::Prefab& makeFractureTemplate(kf::Engine& engine, const std::string& name, glm::vec3 size, glm::vec4 colour);

}  // namespace keepfall
