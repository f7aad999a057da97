#include "content/battle/UnitTemplates.h"

#include "content/MeshParts.h"

#include "battle/Character.h"
#include "battle/archer.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace keepfall {

namespace {
using Shape = kf::MeshRenderer::Shape;
using tuning::Gear;

const glm::vec4 kSkin{0.93f, 0.76f, 0.6f, 1.0f};
const glm::vec4 kWood{0.45f, 0.3f, 0.15f, 1.0f};
const glm::vec4 kSteel{0.75f, 0.77f, 0.8f, 1.0f};
const glm::vec4 kDark{0.15f, 0.15f, 0.15f, 1.0f};
const glm::vec4 kPlayerHealth{0.3f, 0.8f, 1.0f, 1.0f};
const glm::vec4 kEnemyHealth{1.0f, 0.3f, 0.2f, 1.0f};
const glm::vec4 kPlayerMark{0.2f, 0.45f, 1.0f, 1.0f};
const glm::vec4 kEnemyMark{0.9f, 0.15f, 0.1f, 1.0f};

// How much larger units are drawn than they stand and collide, so that they
// read clearly from the battle camera, which has the whole field in view.
// Soldiers gain more than tanks, which are large already.
constexpr float kSoldierLook = 2.1f;
constexpr float kTankLook = 1.3f;

kf::Object& part(kf::Object& parent, const std::string& name, Shape shape, glm::vec3 position, glm::vec3 scale,
                 glm::vec4 colour, glm::vec3 euler = glm::vec3(0.0f)) {
    return addMeshPart(parent, name, shape, position, scale, colour, {}, euler);
}

// A piece of a unit's look, in the body's space.
void piece(kf::MeshModel& body, const std::string& name, Shape shape, glm::vec3 position, glm::vec3 scale,
           glm::vec4 colour, glm::vec3 euler = glm::vec3(0.0f)) {
    body.add(name, shape, position, scale, colour, kf::eulerToQuat(euler));
}

bool isTank(Gear g) { return g == Gear::LightTank || g == Gear::HeavyTank || g == Gear::SiegeTank; }

void soldierBody(kf::MeshModel& body, const tuning::UnitSpec& s) {
    const bool robe = s.gear == Gear::Staff;
    if (robe) piece(body, "Robe", Shape::Cone, {0, 0.6f, 0}, {0.8f, 0.6f, 0.8f}, s.colour);
    else piece(body, "Torso", Shape::Capsule, {0, 0.62f, 0}, {0.7f, 0.6f, 0.55f}, s.colour);
    piece(body, "Head", Shape::Sphere, {0, 1.42f, 0}, glm::vec3(0.42f), kSkin);
    switch (s.gear) {
        case Gear::Staff:
            piece(body, "Hood", Shape::Cone, {0, 1.72f, 0}, {0.5f, 0.25f, 0.5f}, s.colour);
            piece(body, "Staff", Shape::Cylinder, {0.45f, 1.0f, 0.25f}, {0.08f, 0.8f, 0.08f}, kWood);
            piece(body, "Orb", Shape::Sphere, {0.45f, 1.85f, 0.25f}, glm::vec3(0.25f), s.accent);
            break;
        case Gear::Club:
            piece(body, "Cap", Shape::Sphere, {0, 1.55f, 0}, {0.44f, 0.2f, 0.44f}, s.accent);
            piece(body, "Club", Shape::Cylinder, {0.45f, 0.95f, 0.3f}, {0.14f, 0.35f, 0.14f}, kWood, {30, 0, 0});
            break;
        case Gear::Sword:
            piece(body, "Helmet", Shape::Sphere, {0, 1.52f, 0}, {0.46f, 0.3f, 0.46f}, kSteel);
            piece(body, "Sword", Shape::Box, {0.45f, 1.05f, 0.35f}, {0.08f, 0.8f, 0.04f}, s.accent, {35, 0, 0});
            break;
        case Gear::Spear:
            piece(body, "Helmet", Shape::Cone, {0, 1.66f, 0}, {0.45f, 0.2f, 0.45f}, kSteel);
            piece(body, "Spear", Shape::Cylinder, {0.4f, 1.1f, 0.2f}, {0.06f, 1.1f, 0.06f}, kWood);
            piece(body, "Spear tip", Shape::Cone, {0.4f, 2.3f, 0.2f}, {0.12f, 0.12f, 0.12f}, kSteel);
            break;
        case Gear::Axe:
        case Gear::TwinAxes:
            piece(body, "Helmet", Shape::Box, {0, 1.6f, 0}, {0.44f, 0.2f, 0.44f}, kDark);
            piece(body, "Axe", Shape::Cylinder, {0.45f, 1.0f, 0.3f}, {0.07f, 0.45f, 0.07f}, kWood, {25, 0, 0});
            piece(body, "Axe head", Shape::Box, {0.45f, 1.35f, 0.5f}, {0.06f, 0.3f, 0.35f}, s.accent, {25, 0, 0});
            if (s.gear == Gear::TwinAxes) {
                piece(body, "Axe 2", Shape::Cylinder, {-0.45f, 1.0f, 0.3f}, {0.07f, 0.45f, 0.07f}, kWood, {25, 0, 0});
                piece(body, "Axe head 2", Shape::Box, {-0.45f, 1.35f, 0.5f}, {0.06f, 0.3f, 0.35f}, s.accent, {25, 0, 0});
            }
            break;
        case Gear::Bow:
            piece(body, "Hood", Shape::Cone, {0, 1.7f, 0}, {0.48f, 0.25f, 0.48f}, s.colour);
            piece(body, "Bow", Shape::Cylinder, {-0.4f, 1.05f, 0.4f}, {0.05f, 0.55f, 0.05f}, s.accent);
            piece(body, "Quiver", Shape::Cylinder, {0, 1.0f, -0.35f}, {0.18f, 0.3f, 0.18f}, kWood, {-20, 0, 0});
            break;
        case Gear::Crossbow:
            piece(body, "Helmet", Shape::Sphere, {0, 1.52f, 0}, {0.46f, 0.3f, 0.46f}, kSteel);
            piece(body, "Crossbow", Shape::Box, {0, 1.0f, 0.5f}, {0.7f, 0.08f, 0.12f}, s.accent);
            piece(body, "Stock", Shape::Box, {0, 1.0f, 0.45f}, {0.1f, 0.1f, 0.6f}, kWood);
            break;
        case Gear::Shield:
            piece(body, "Helmet", Shape::Sphere, {0, 1.52f, 0}, {0.46f, 0.3f, 0.46f}, kSteel);
            piece(body, "Shield", Shape::Box, {-0.2f, 0.9f, 0.45f}, {0.9f, 1.1f, 0.1f}, s.accent);
            piece(body, "Short sword", Shape::Box, {0.45f, 1.0f, 0.3f}, {0.07f, 0.55f, 0.04f}, kSteel, {35, 0, 0});
            break;
        case Gear::Lance:
            piece(body, "Helmet", Shape::Box, {0, 1.5f, 0}, {0.46f, 0.42f, 0.46f}, kSteel);
            piece(body, "Plume", Shape::Cone, {0, 1.85f, 0}, {0.15f, 0.2f, 0.15f}, s.accent);
            piece(body, "Lance", Shape::Cylinder, {0.4f, 1.1f, 0.9f}, {0.08f, 1.0f, 0.08f}, kWood, {80, 0, 0});
            piece(body, "Shield", Shape::Box, {-0.45f, 0.9f, 0.2f}, {0.1f, 0.7f, 0.5f}, s.accent);
            break;
        case Gear::Hammer:
            piece(body, "Helmet", Shape::Sphere, {0, 1.55f, 0}, {0.5f, 0.35f, 0.5f}, s.accent);
            piece(body, "Cape", Shape::Box, {0, 0.85f, -0.32f}, {0.7f, 1.1f, 0.06f}, {0.75f, 0.1f, 0.1f, 1.0f});
            piece(body, "Hammer", Shape::Cylinder, {0.45f, 1.0f, 0.3f}, {0.08f, 0.5f, 0.08f}, kWood, {25, 0, 0});
            piece(body, "Hammer head", Shape::Box, {0.45f, 1.45f, 0.5f}, {0.35f, 0.25f, 0.25f}, s.accent, {25, 0, 0});
            break;
        default: break;
    }
}

void tankBody(kf::MeshModel& body, const tuning::UnitSpec& s) {
    const bool heavy = s.gear == Gear::HeavyTank, siege = s.gear == Gear::SiegeTank;
    piece(body, "Hull", Shape::Box, {0, 0.7f, 0}, {2.0f, 0.7f, 3.0f}, s.colour);
    piece(body, "Left track", Shape::Box, {-1.15f, 0.45f, 0}, {0.45f, 0.7f, 3.3f}, kDark);
    piece(body, "Right track", Shape::Box, {1.15f, 0.45f, 0}, {0.45f, 0.7f, 3.3f}, kDark);
    piece(body, "Turret", Shape::Box, {0, 1.35f, -0.2f}, heavy ? glm::vec3(1.6f, 0.7f, 1.7f) : glm::vec3(1.3f, 0.55f, 1.3f), s.accent);
    if (siege) {
        piece(body, "Mortar", Shape::Cylinder, {0, 1.9f, 0.4f}, {0.45f, 0.6f, 0.45f}, kDark, {-40, 0, 0});
    } else {
        piece(body, "Barrel", Shape::Cylinder, {0, 1.4f, 1.3f}, {0.18f, 0.9f, 0.18f}, kDark, {90, 0, 0});
        if (heavy) piece(body, "Barrel 2", Shape::Cylinder, {0.45f, 1.4f, 1.1f}, {0.12f, 0.6f, 0.12f}, kDark, {90, 0, 0});
    }
}

std::shared_ptr<const kf::AnimatorController> unitController(float attackCycle) {
    auto c = std::make_shared<kf::AnimatorController>();
    c->addState("Idle", 1.0f);
    c->addState("Attack", attackCycle);
    c->addState("Spawn", 1.0f);
    c->addTransition("Idle", "Attack").whenTrue("Attacking");
    c->addTransition("Attack", "Idle").whenFalse("Attacking");
    c->addTransition("", "Spawn").whenTrue("Spawning");
    c->addTransition("Spawn", "Idle").whenFalse("Spawning");
    return c;
}

// Health bars in the side's colour tell friend from foe across the field.
void healthBar(kf::Object& root, float height, float width, float lives, bool player) {
    kf::ui::Canvas& canvas = kf::ui::worldCanvas(root, "Health", {width, 0.3f});
    canvas.object().transform().setLocalPosition({0, height, 0});
    kf::Object& bar = kf::ui::element(canvas.object(), "Healthbar", kf::ui::Placement::fill());
    bar.add<kf::ui::Image>().colour = {0.1f, 0.1f, 0.1f, 0.8f};
    kf::ui::image(bar, "Fill", kf::ui::Placement::fill(), player ? kPlayerHealth : kEnemyHealth);
    auto& slider = bar.add<kf::ui::Slider>();
    slider.interactable = false;
    slider.setRange(0.0f, lives);
    slider.setValueWithoutNotify(lives);
}

kf::AudioClipPtr clip(kf::Engine& engine, std::string_view name) {
    kf::ClipLibrary* clips = engine.service<kf::ClipLibrary>();
    return clips ? clips->get(name) : nullptr;
}
}  // namespace

const kf::Prefab& makeUnitTemplate(kf::Engine& engine, const tuning::UnitSpec& s, bool player, const UnitLinks& links) {
    kf::Prefab& prefab = engine.templates().add(s.name);
    kf::Object& root = prefab.root();
    if (!root.components().empty()) return prefab;  // registered before
    root.setTag(player ? "Knight" : "Enemy");
    const bool tank = isTank(s.gear);
    const float radius = (tank ? 1.4f : 0.45f) * s.scale;

    auto& unit = root.add<Character>();
    unit.lives = s.lives;
    unit.damage = s.damage;
    unit.minAttackDistance = s.reach;
    unit.castleStoppingDistance = s.castleReach;
    unit.addGold = s.reward;
    unit.attackTag = player ? "Enemy" : "Knight";
    unit.attackCastleTag = player ? "Enemy Castle" : "Player Castle";
    unit.dieParticles = links.dieParticles;
    unit.attackAudio = clip(engine, tank ? "cannon" : "sword");
    unit.runAudio = clip(engine, tank ? "engine" : "footsteps");
    unit.wizard = s.caster;
    unit.skeleton = links.skeleton;
    unit.skeletonAmount = s.skeletons;
    unit.newSkeletonsWaitTime = s.castWait;

    auto& agent = root.add<kf::NavAgent>();
    agent.speed = s.speed;
    agent.stoppingDistance = s.stopping;
    agent.radius = radius;
    agent.acceleration = 12.0f;
    agent.angularSpeed = 360.0f;
    root.add<kf::Animator>().controller = unitController(s.attackCycle);
    root.add<kf::AudioSource>().volume = 0.4f;
    auto& body = root.add<kf::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& collider = root.add<kf::CapsuleCollider>();
    collider.radius = radius;
    collider.height = (tank ? 2.0f : 2.2f) * s.scale;
    collider.center = {0, collider.height / 2.0f, 0};

    const float lookScale = tank ? kTankLook : kSoldierLook, size = s.scale * lookScale;
    kf::Object& look = root.createChild("Body");
    look.transform().setLocalScale(glm::vec3(size));
    auto& model = look.add<kf::MeshModel>();
    if (tank) tankBody(model, s);
    else soldierBody(model, s);
    const float ring = radius * 2.6f * lookScale;
    // A disc in the side's colour under every unit: friend and foe apart at a
    // glance, even in a crowd. It lies flat on the ground and casts no shadow.
    model.add("Team mark", Shape::Cylinder, glm::vec3(0, 0.015f, 0) / size,
              glm::vec3(ring * 0.85f, 0.01f, ring * 0.85f) / size, player ? kPlayerMark : kEnemyMark)
        .castShadows = false;

    // Far from the camera the unit casts this soft disc instead of its body's shadow.
    root.add<kf::BlobShadow>().radius = ring * 0.55f;

    healthBar(root, (tank ? 2.6f : 2.3f) * size, (tank ? 2.2f : 1.1f) * lookScale, s.lives, player);
    part(root, "selected object", Shape::Cylinder, {0, 0.03f, 0}, {ring, 0.02f, ring}, {0.3f, 1.0f, 0.3f, 0.7f});
    auto& dust = root.createChild("dust").add<kf::ParticleEffect>();
    dust.kind = "dust";
    dust.loop = true;
    dust.playOnAwake = false;
    dust.colour = {0.6f, 0.5f, 0.35f, 0.6f};
    dust.size = tank ? 2.0f : 0.8f;

    if (s.gear == Gear::Bow || s.gear == Gear::Crossbow) {
        kf::Object& spawner = root.createChild("Arrow spawner");
        spawner.transform().setLocalPosition(glm::vec3(0.2f, 1.3f, 0.7f) * size);
        part(root, "Animation arrow", Shape::Cylinder, glm::vec3(0.0f, 1.05f, 0.45f) * size,
             glm::vec3(0.03f, 0.35f, 0.03f) * lookScale, kWood, {90, 0, 0});
        root.add<archer>().arrow = links.arrow;
    }
    if (s.caster) {
        auto& raise = root.createChild("Spawn effect").add<kf::ParticleEffect>();
        raise.kind = "raise";
        raise.loop = true;
        raise.playOnAwake = false;
        raise.colour = s.accent;
        raise.size = 2.0f;
    }
    return prefab;
}

}  // namespace keepfall
