/*
 * Builds the battle's reusable templates in code: the arrow, the particle bursts and the rubble a
 * castle part leaves. Each builder asks the engine's templates for a prefab by name and fills it
 * only while it is still empty, so asking again for a built name returns it unchanged. Sounds are
 * looked up while a template is being filled, so the clip library has to be registered as a
 * service before that for them to be found.
 */
#include "content/battle/EffectTemplates.h"

#include <algorithm>

#include "battle/Arrow.h"
#include "frontend/behaviours/DeleteParticles.h"
#include "frontend/camera/BlastShake.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace keepfall {

namespace {
void playsOnStart(kf::Object& o, kf::AudioClipPtr clip) {
    auto& voice = o.add<kf::AudioSource>();
    voice.setClip(std::move(clip));
    voice.playOnAwake = true;
}

// Newness is judged by content: a root with no components and no children counts as new. A builder
// must therefore add something to the root, or the next call would take the template for new
// again.
kf::Prefab& fresh(kf::Engine& engine, const std::string& name, bool& isNew) {
    kf::Prefab& p = engine.templates().add(name);
    isNew = p.root().components().empty() && p.root().transform().children().empty();
    return p;
}

// The lifetime is added only when the burst was made just now; otherwise a repeated call would put
// a second DeleteParticles on the same root.
const kf::Prefab& particles(kf::Engine& engine, const std::string& name, const BurstLook& look) {
    bool made = false;
    kf::Prefab& p = makeBurstTemplate(engine, name, look, made);
    if (made) p.root().add<DeleteParticles>().lifetime = look.duration;
    return p;
}

const kf::Prefab& arrowTemplate(kf::Engine& engine) {
    bool isNew = false;
    kf::Prefab& p = fresh(engine, "arrow", isNew);
    if (!isNew) return p;
    kf::Object& root = p.root();
    root.add<Arrow>();
    auto& body = root.add<kf::Rigidbody>();
    body.mass = 1.0f;
    body.drag = 0.05f;
    auto& trigger = root.add<kf::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.15f;
    trigger.center = {0, 0, 0.3f};
    kf::Object& shaft = root.createChild("Shaft");
    shaft.transform().setLocalScale({0.04f, 0.35f, 0.04f});
    // Turns the cylinder's long axis from y to z, the axis along which the trigger sits 0.3 ahead
    // of the root.
    shaft.transform().setLocalEulerAngles({90, 0, 0});
    auto& mesh = shaft.add<kf::MeshRenderer>();
    mesh.shape = kf::MeshRenderer::Shape::Cylinder;
    mesh.material().colour = {0.35f, 0.25f, 0.12f, 1.0f};
    mesh.castShadows = false;
    return p;
}
}  // namespace

// The pointers are matched by position, so their order must follow the fields of BattleEffects.
BattleEffects makeEffectTemplates(kf::Engine& engine) {
    return {&arrowTemplate(engine), &particles(engine, "explosion", kExplosionLook),
            &particles(engine, "deploy effect", kDeployLook), &particles(engine, "player death", kPlayerDeathLook),
            &particles(engine, "enemy death", kEnemyDeathLook)};
}

// Gives null when no clip library is registered.
kf::AudioClipPtr gameClip(kf::Engine& engine, std::string_view name) {
    kf::ClipLibrary* clips = engine.service<kf::ClipLibrary>();
    return clips ? clips->get(name) : nullptr;
}

kf::Prefab& makeBurstTemplate(kf::Engine& engine, const std::string& name, const BurstLook& look, bool& made) {
    kf::Prefab& p = fresh(engine, name, made);
    if (!made) return p;
    auto& effect = p.root().add<kf::ParticleEffect>();
    effect.kind = look.kind;
    effect.colour = look.colour;
    effect.size = look.size;
    effect.duration = look.duration;
    if (look.sound) playsOnStart(p.root(), gameClip(engine, look.sound));
    if (look.shake > 0.0f) p.root().add<BlastShake>().strength = look.shake;
    return p;
}

// Size and colour count only on the first call for a name, so parts that differ in either need
// different names.
const kf::Prefab& makeFractureTemplate(kf::Engine& engine, const std::string& name, glm::vec3 size, glm::vec4 colour) {
    bool isNew = false;
    kf::Prefab& p = fresh(engine, name, isNew);
    if (!isNew) return p;
    // A low heap of blocks where the part stood.
    const glm::vec3 offsets[] = {{-0.3f, 0.15f, -0.3f}, {0.25f, 0.1f, 0.2f}, {0.0f, 0.25f, 0.0f}, {0.3f, 0.1f, -0.3f},
                                 {-0.25f, 0.1f, 0.3f}};
    int n = 0;
    for (const glm::vec3& o : offsets) {
        kf::Object& block = p.root().createChild("Rubble " + std::to_string(++n));
        // Offsets are fractions of the part's size: for a 2 x 6 x 6 gate the first block lies at
        // (-0.6, 0.9, -1.8).
        block.transform().setLocalPosition(o * size);
        block.transform().setLocalScale({size.x * 0.45f, size.y * 0.12f, size.z * 0.35f});
        // n is already 1 for the first block, which gets yaw 23 and tilt 8; the second gets 46 and
        // 0.
        block.transform().setLocalEulerAngles({0, float(n) * 23.0f, float(n % 2) * 8.0f});
        auto& mesh = block.add<kf::MeshRenderer>();
        mesh.shape = kf::MeshRenderer::Shape::Box;
        mesh.material().colour = colour * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    }
    // Stones fall from all over the part's height into its dust.
    auto& dust = p.root().add<kf::ParticleEffect>();
    dust.kind = "collapse";
    dust.colour = {0.6f, 0.55f, 0.5f, 1.0f};
    dust.size = std::max({size.x, size.y, size.z});
    dust.duration = 1.5f;
    playsOnStart(p.root(), gameClip(engine, "rubble"));
    return p;
}

}  // namespace keepfall
