/*
 * Turns one unit's tuning into the components and child objects of its template. The constructor
 * derives two sets of measures: radius_ is the size the unit stands and collides at, while size_
 * and ring_ are enlarged for drawing. The add methods use the first for agent and capsule and the
 * second for most of what is seen; they change nothing in UnitParts itself, so a caller picks the
 * ones a unit needs. addSideMark has to follow addLook, as it needs the model that addLook
 * returns.
 */
#include "content/battle/UnitParts.h"

#include "content/MeshParts.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshModel.h"
#include "platform/render/ParticleEffect.h"

namespace keepfall {

namespace {
using Shape = kf::MeshRenderer::Shape;
using tuning::Gear;

const glm::vec4 kSkin{0.93f, 0.76f, 0.6f, 1.0f};
const glm::vec4 kWood{0.45f, 0.3f, 0.15f, 1.0f};
const glm::vec4 kSteel{0.75f, 0.77f, 0.8f, 1.0f};
const glm::vec4 kDark{0.15f, 0.15f, 0.15f, 1.0f};

// Shared by the Rise state and the dust around it, which lasts 0.3 seconds longer (1.2 in all), so
// the unit is up before the dust ends.
constexpr float kRiseSeconds = 0.9f;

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

// A new tank gear must be added here: one left out would get a soldier's sizes and body, and
// melee() would count it as a hand-to-hand fighter.
bool isTank(Gear g) { return g == Gear::LightTank || g == Gear::HeavyTank || g == Gear::SiegeTank; }

// Measures are in the body's own units, before addLook scales the whole, with the feet at y = 0
// and the front at +z. A positive x angle leans a piece's top forward, a negative one back.
void soldierBody(kf::MeshModel& body, const tuning::UnitValues& s) {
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
        // Seen from the side as the battle camera sees a marching unit, the
        // gear reads by where it stands out: a militiaman's wide hat and the
        // club over his shoulder, a swordsman's blade held out in front, a
        // spearman's tall spear.
        case Gear::Club:
            piece(body, "Cap", Shape::Sphere, {0, 1.58f, 0}, {0.44f, 0.2f, 0.44f}, s.accent);
            piece(body, "Hat brim", Shape::Cylinder, {0, 1.56f, 0}, {0.95f, 0.03f, 0.95f}, s.accent);
            piece(body, "Club", Shape::Cylinder, {0.45f, 1.35f, -0.3f}, {0.2f, 0.45f, 0.2f}, kWood, {-35, 0, 0});
            break;
        case Gear::Sword:
            piece(body, "Helmet", Shape::Sphere, {0, 1.52f, 0}, {0.46f, 0.3f, 0.46f}, kSteel);
            piece(body, "Sword", Shape::Box, {0.45f, 1.05f, 0.75f}, {0.12f, 1.1f, 0.06f}, s.accent, {70, 0, 0});
            break;
        case Gear::Spear:
            piece(body, "Helmet", Shape::Cone, {0, 1.66f, 0}, {0.45f, 0.2f, 0.45f}, kSteel);
            piece(body, "Spear", Shape::Cylinder, {0.4f, 1.3f, 0.2f}, {0.12f, 1.3f, 0.12f}, kWood, {25, 0, 0});
            // The tip lies on the shaft's axis, 1.445 from the shaft's centre at 25 degrees: y =
            // 1.3 + 1.445 cos 25 = 2.61 and z = 0.2 + 1.445 sin 25 = 0.81. A change to the spear's
            // angle, length or place means working these out anew.
            piece(body, "Spear tip", Shape::Cone, {0.4f, 2.61f, 0.81f}, {0.22f, 0.3f, 0.22f}, kSteel, {25, 0, 0});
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

void tankBody(kf::MeshModel& body, const tuning::UnitValues& s) {
    const bool heavy = s.gear == Gear::HeavyTank, siege = s.gear == Gear::SiegeTank;
    piece(body, "Hull", Shape::Box, {0, 0.7f, 0}, {2.0f, 0.7f, 3.0f}, s.colour);
    piece(body, "Left track", Shape::Box, {-1.15f, 0.45f, 0}, {0.45f, 0.7f, 3.3f}, kDark);
    piece(body, "Right track", Shape::Box, {1.15f, 0.45f, 0}, {0.45f, 0.7f, 3.3f}, kDark);
    if (siege) {
        // No turret: a squat mortar at the back, its wide tube pointing high, tells it from the gun tanks.
        piece(body, "Mortar base", Shape::Box, {0, 1.2f, -0.6f}, {1.4f, 0.4f, 1.2f}, s.accent);
        piece(body, "Mortar", Shape::Cylinder, {0, 2.4f, -0.5f}, {0.85f, 1.2f, 0.85f}, kDark, {20, 0, 0});
    } else {
        piece(body, "Turret", Shape::Box, {0, 1.35f, -0.2f}, heavy ? glm::vec3(1.6f, 0.7f, 1.7f) : glm::vec3(1.3f, 0.55f, 1.3f), s.accent);
        // Counting the y scale as half the length, the barrel runs from z = 0.4 to 2.2. Its inner
        // end is hidden in the turret, whose front is at 0.45 on the light tank and 0.65 on the
        // heavy one.
        piece(body, "Barrel", Shape::Cylinder, {0, 1.4f, 1.3f}, {0.18f, 0.9f, 0.18f}, kDark, {90, 0, 0});
        if (heavy) piece(body, "Barrel 2", Shape::Cylinder, {0.45f, 1.4f, 1.1f}, {0.12f, 0.6f, 0.12f}, kDark, {90, 0, 0});
    }
}

// A unit that rises from the ground starts in "Rise" and stands up once it has played.
std::shared_ptr<const kf::AnimatorController> unitController(float attackCycle, bool rises) {
    auto c = std::make_shared<kf::AnimatorController>();
    // Added ahead of Idle because the unit is to start in it; without rising, Idle is the first
    // state.
    if (rises) c->addState("Rise", kRiseSeconds, false);
    c->addState("Idle", 1.0f);
    if (rises) c->addTransition("Rise", "Idle").afterExitTime(1.0f);
    c->addState("Attack", attackCycle);
    c->addState("Spawn", 1.0f);
    // The code that drives the unit has to set these flags under exactly these names. A state
    // lasts as long as its flag holds, and leaving Spawn leads to Idle even while Attacking is
    // set; Attack is then entered from there.
    c->addTransition("Idle", "Attack").whenTrue("Attacking");
    c->addTransition("Attack", "Idle").whenFalse("Attacking");
    c->addTransition("", "Spawn").whenTrue("Spawning");
    c->addTransition("Spawn", "Idle").whenFalse("Spawning");
    return c;
}

}  // namespace

// Members are set in the order the class declares them and the measures build on earlier ones, so
// that order must stay. A soldier of scale 1 gets radius_ 0.45, size_ 2.1 and ring_ 0.45 * 2.6 *
// 2.1 = 2.46; a tank of scale 1 gets 1.4, 1.3 and 4.73.
UnitParts::UnitParts(const tuning::UnitValues& values)
    : values_(values),
      tank_(isTank(values.gear)),
      radius_((tank_ ? 1.4f : 0.45f) * values.scale),
      lookScale_(tank_ ? kTankLook : kSoldierLook),
      size_(values.scale * lookScale_),
      ring_(radius_ * 2.6f * lookScale_) {}

bool UnitParts::shooter() const { return values_.gear == Gear::Bow || values_.gear == Gear::Crossbow; }
bool UnitParts::melee() const { return !tank_ && !shooter() && values_.gear != Gear::Staff; }

// Height follows size_, so the bar moves up with a larger unit, but width follows lookScale_ alone
// and is the same for soldiers of different scale. At scale 1 a soldier's bar floats at 4.83 and
// is 2.31 wide.
float UnitParts::healthBarHeight() const { return (tank_ ? 2.6f : 2.3f) * size_; }
float UnitParts::healthBarWidth() const { return (tank_ ? 2.2f : 1.1f) * lookScale_; }

void UnitParts::addAgent(kf::Object& root) const {
    auto& agent = root.add<kf::NavAgent>();
    agent.speed = values_.speed;
    agent.stoppingDistance = values_.stopping;
    agent.radius = radius_;
    agent.acceleration = 12.0f;
    agent.angularSpeed = 360.0f;
}

void UnitParts::addAnimator(kf::Object& root) const {
    root.add<kf::Animator>().controller = unitController(values_.attackCycle, values_.risesFromGround);
}

void UnitParts::addBody(kf::Object& root) const {
    auto& body = root.add<kf::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& collider = root.add<kf::CapsuleCollider>();
    collider.radius = radius_;
    collider.height = (tank_ ? 2.0f : 2.2f) * values_.scale;
    // Half the height up, so the capsule stands on the root's origin: for a soldier of scale 1 it
    // is 2.2 tall with its centre at 1.1. The look's enlargement plays no part, so changing
    // kSoldierLook does not change the collider.
    collider.center = {0, collider.height / 2.0f, 0};
}

// The scale sits on the Body child alone, so the root stays unscaled for the agent, the capsule
// and the markers. The model belongs to that child, and the returned reference lets a caller add
// further pieces to it.
kf::MeshModel& UnitParts::addLook(kf::Object& root) const {
    kf::Object& look = root.createChild("Body");
    look.transform().setLocalScale(glm::vec3(size_));
    auto& model = look.add<kf::MeshModel>();
    if (tank_) tankBody(model, values_);
    else soldierBody(model, values_);
    // Far from the camera the unit casts this soft disc instead of its body's shadow.
    root.add<kf::BlobShadow>().radius = ring_ * 0.55f;
    return model;
}

// The mark is a piece of the scaled body, so dividing by size_ cancels that scale: for a soldier
// of scale 1 the disc ends up at 2.46 * 0.85 = 2.09 wide and 0.015 above the ground. The unit's
// scale must not be 0.
void UnitParts::addSideMark(kf::MeshModel& look, const glm::vec4& colour) const {
    // Friend and foe apart at a glance, even in a crowd. It lies flat on the
    // ground and casts no shadow.
    look.add("Team mark", Shape::Cylinder, glm::vec3(0, 0.015f, 0) / size_,
             glm::vec3(ring_ * 0.85f, 0.01f, ring_ * 0.85f) / size_, colour)
        .castShadows = false;
}

// Wider than the team mark (ring_ against 0.85 of it) and centred higher (0.03 against 0.015), so
// its green shows around the mark's edge.
void UnitParts::addSelectionMarker(kf::Object& root) const {
    part(root, "selected object", Shape::Cylinder, {0, 0.03f, 0}, {ring_, 0.02f, ring_}, {0.3f, 1.0f, 0.3f, 0.7f});
}

// Both parts hang from the unscaled root, so their places are multiplied by size_ to meet the
// drawn bow: at scale 1 the spawner is at 0.42, 2.73, 1.47. The arrow's own measures use
// lookScale_, so a larger unit holds an arrow of the same size.
void UnitParts::addShooterParts(kf::Object& root) const {
    kf::Object& spawner = root.createChild("Arrow spawner");
    spawner.transform().setLocalPosition(glm::vec3(0.2f, 1.3f, 0.7f) * size_);
    part(root, "Animation arrow", Shape::Cylinder, glm::vec3(0.0f, 1.05f, 0.45f) * size_,
         glm::vec3(0.03f, 0.35f, 0.03f) * lookScale_, kWood, {90, 0, 0});
}

void UnitParts::addHitSparks(kf::Object& root) const {
    kf::Object& at = root.createChild("Hit sparks");
    at.transform().setLocalPosition(glm::vec3(0.0f, 1.0f, 0.8f) * size_);
    auto& sparks = at.add<kf::ParticleEffect>();
    sparks.kind = "sparks";
    sparks.withAttacks = true;
    sparks.size = 0.6f * size_;
}

void UnitParts::addRising(kf::Object& root, kf::AudioClipPtr sound) const {
    kf::Object& at = root.createChild("Rising");
    auto& dust = at.add<kf::ParticleEffect>();
    dust.kind = "dust";
    dust.duration = kRiseSeconds + 0.3f;
    dust.colour = {0.55f, 0.48f, 0.36f, 1.0f};
    dust.size = 1.2f * size_;
    auto& voice = at.add<kf::AudioSource>();
    voice.setClip(std::move(sound));
    voice.playOnAwake = true;
    voice.volume = 0.5f;
}

// Does not play on waking, so it stays still until other code starts it, and then loops. Its size
// is fixed and does not follow the unit's scale.
void UnitParts::addRaiseEffect(kf::Object& root) const {
    auto& raise = root.createChild("Spawn effect").add<kf::ParticleEffect>();
    raise.kind = "raise";
    raise.loop = true;
    raise.playOnAwake = false;
    raise.colour = values_.accent;
    raise.size = 2.0f;
}

}  // namespace keepfall
