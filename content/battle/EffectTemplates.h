#pragma once
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"

namespace kf {
class Engine;
class Prefab;
}  // namespace kf

namespace keepfall {

// The look of a short burst of particles.
struct BurstLook {
    const char* kind;
    glm::vec4 colour;
    float size;
    float duration;  // seconds; the burst's object goes after it
    const char* sound = nullptr;  // the clip it plays as it starts, if any
    float shake = 0.0f;           // how hard it shakes the battle camera (world units), if at all
};
// Warm, the flash still near white.
inline constexpr BurstLook kExplosionLook{"explosion", {1.0f, 0.85f, 0.7f, 1.0f}, 9.0f, 2.0f, "explosion", 0.9f};
inline constexpr BurstLook kDeployLook{"deploy", {0.4f, 0.8f, 1.0f, 1.0f}, 1.5f, 1.0f, "deploy thud"};
inline constexpr BurstLook kPlayerDeathLook{"death", {0.5f, 0.6f, 1.0f, 1.0f}, 1.2f, 1.5f};
inline constexpr BurstLook kEnemyDeathLook{"death", {0.8f, 0.15f, 0.1f, 1.0f}, 1.2f, 1.5f};

// Short-lived things of the battle: arrows, blasts, puffs and rubble.
struct BattleEffects {
    const kf::Prefab* arrow;
    const kf::Prefab* explosion;
    const kf::Prefab* deployEffect;
    const kf::Prefab* playerDeath;
    const kf::Prefab* enemyDeath;
};

BattleEffects makeEffectTemplates(kf::Engine& engine);
// The engine's clip of that name (nullptr without a clip library).
kf::AudioClipPtr gameClip(kf::Engine& engine, std::string_view name);
// The template of a burst under `name`; `made` tells whether it was made now
// (false: it was registered before and is left as it was). What takes the
// burst away after its duration is the caller's to add.
kf::Prefab& makeBurstTemplate(kf::Engine& engine, const std::string& name, const BurstLook& look, bool& made);
// The broken remains of a castle part of this size and colour.
const kf::Prefab& makeFractureTemplate(kf::Engine& engine, const std::string& name, glm::vec3 size, glm::vec4 colour);

}  // namespace keepfall
