#include "duel/Unit.h"

#include <algorithm>
#include <cmath>

#include "battle/ArrowShooter.h"
#include "battle/UnitAnimators.h"
#include "battle/UnitRoster.h"
#include "duel/Archer.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/MasterHandover.h"
#include "duel/RefusalLog.h"
#include "duel/SideLook.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Image.h"

namespace keepfall::duel {

namespace {
constexpr float kOrderStoppingDistance = 2.0f;
constexpr float kReachSlack = 0.1f;  // added to the agent's stopping distance for hits and arrivals
constexpr float kClientStartDelay = 1.0f;
constexpr float kTurnRate = 4.0f;  // share of the way to the streamed rotation per second
constexpr int kCanvasLevels = 3;   // the health bar's canvas, above its image

bool finite(float v) { return std::isfinite(v); }
bool finite(const glm::vec3& v) { return finite(v.x) && finite(v.y) && finite(v.z); }
bool finite(const glm::quat& q) { return finite(q.x) && finite(q.y) && finite(q.z) && finite(q.w); }

kf::Object* ancestor(kf::Object& o, int levels) {
    kf::Object* at = &o;
    for (int i = 0; i < levels && at; ++i) at = at->transform().parent();
    return at;
}
}  // namespace

void Unit::awake() {
    roster_ = &UnitRoster::of(engine());
    view_ = object().get<kf::NetworkView>();
    healthBar = object().findDescendant("Health fill");
    selectedObject = object().findChild("selected object");
    spawnEffect = object().findChild("Spawn effect");
    // What the template decides is known from creation: a stream packet may
    // reach the client's copy before its first frame.
    const kf::NetworkSystem* network = kf::NetworkSystem::of(engine());
    master = network && network->client().isMasterClient();
    archer = object().get<Archer>() != nullptr;
    anims = UnitAnimators::collect(object());
    agent = object().get<kf::NavAgent>();
    startHealth = health;
}

void Unit::start() {
    if (!master) {
        position = lastPosition = transform().position();
        rotation = transform().rotation();
        startRoutine(startDelay());
        return;
    }
    if (!runsHere()) return;  // never made on the master: see MasterOwnership
    defaultStoppingDistance = stoppingDistance();
    tellSide();
    applySide();
    if (wizard) startRoutine(raisingLoop());
}

bool Unit::runsHere() const { return master && view_ && view_->isMine(); }

void Unit::onDestroy() {
    if (roster_) roster_->fieldChanged();
}

kf::Routine Unit::startDelay() {
    co_await kf::seconds(kClientStartDelay);
    if (master) co_return;  // this player took the battle over meanwhile
    clientStarted = true;
    if (agent) agent->setEnabled(false);
}

void Unit::SetLocalState(bool isLocal) {
    local = isLocal;
    applySide();
}

void Unit::applySide() {
    const bool mastersSide = masterSide();
    object().setTag(mastersSide ? masterClientUnit : clientUnit);
    attackTag = mastersSide ? clientUnit : masterClientUnit;
    castleAttackTag = mastersSide ? clientCastle : masterClientCastle;
    const bool red = mastersSide == MasterHandover::creatorIsMaster(engine());
    if (kf::Object* bar = healthBar.get())
        if (auto* image = bar->get<kf::ui::Image>()) image->colour = red ? masterClientColor : clientColor;
    if (auto* look = object().get<SideLook>()) look->paint(red);
    roster_->fieldChanged();
}

void Unit::tellSide() const {
    if (view_) view_->rpc("SetLocalState", kf::net::CallTarget::Others, {!local});
}

void Unit::takeCommand() {
    master = true;
    if (!runsHere()) return;
    // From where the stream last showed it; nothing of its fight or its orders came with it.
    if (clientStarted) {
        transform().setPosition(position);
        transform().setRotation(rotation);
    }
    if (agent) {
        agent->setEnabled(true);
        agent->resetPath();
        agent->isStopped = false;
    }
    defaultStoppingDistance = stoppingDistance();
    clickedPosition = glm::vec3(0.0f);
    orderUnderway_ = false;
    enemyCastle = {};
    applySide();
    if (wizard) startRoutine(raisingLoop());
}

void Unit::update() {
    if (runsHere() || (!master && !clientStarted)) unitLogic();
    else if (!master) followStream();
    showHealth();
    showSelection();
}

void Unit::followStream() {
    const float dt = deltaTime();
    const glm::vec3 here = transform().position();
    const glm::vec3 way = position - here;
    const float left = glm::length(way), step = clientSpeed * dt;
    const glm::vec3 next = left <= step ? position : here + way * (step / left);
    if (next != here) {
        transform().setPosition(next);
        roster_->fieldChanged();  // a unit still in its first second may be choosing a target
    }
    const float share = std::min(dt * kTurnRate, 1.0f);
    transform().setRotation(glm::normalize(glm::slerp(transform().rotation(), rotation, share)));
}

void Unit::showHealth() {
    kf::Object* bar = healthBar.get();
    if (!bar) return;
    if (auto* image = bar->get<kf::ui::Image>()) image->setFillAmount(health / startHealth);
    kf::Object* canvas = ancestor(*bar, kCanvasLevels);
    const kf::Camera* camera = roster_->mainCamera(scene());
    // Faces along the line from the camera through the unit.
    if (canvas && camera) canvas->transform().lookAt(2.0f * transform().position() - camera->transform().position());
}

void Unit::showSelection() {
    kf::Object* marker = selectedObject.get();
    if (marker && marker->activeSelf() != selected) marker->setActive(selected);
}

void Unit::unitLogic() {
    if (clickedPosition == glm::vec3(0.0f)) fight();
    else obeyMoveOrder();
    if (health <= 0.0f) Die();
}

void Unit::obeyMoveOrder() {
    if (agent) {
        agent->setDestination(clickedPosition);
        // The first frame of an order always sets off: a unit whose own stopping
        // distance is already 2 would otherwise stay stopped where it stood.
        if (agent->stoppingDistance != kOrderStoppingDistance || !orderUnderway_) {
            agent->isStopped = false;
            agent->stoppingDistance = kOrderStoppingDistance;
        }
    }
    orderUnderway_ = true;
    if (glm::distance(transform().position(), clickedPosition) < stoppingDistance() + kReachSlack) {
        if (agent) agent->stoppingDistance = defaultStoppingDistance;
        clickedPosition = glm::vec3(0.0f);
        orderUnderway_ = false;
    } else if (UnitAnimators::first(anims, "Attacking")) {
        UnitAnimators::setAll(anims, "Attacking", false);
    }
}

kf::Object* Unit::findTarget() {
    if (attackTag.empty()) return nullptr;
    return roster_->nearestTagged(scene(), attackTag, transform().position(), minAttackDistance);
}

void Unit::fight() {
    kf::Object* target = findTarget();
    if (!target) {
        attackCastle();
        return;
    }
    const glm::vec3 here = transform().position(), there = target->transform().position();
    if (agent) {
        agent->setDestination(there);
        if (agent->isStopped) agent->isStopped = false;
    }
    const bool attacking = glm::distance(here, there) < stoppingDistance() + kReachSlack;
    if (attacking) {
        if (Unit* enemy = target->get<Unit>()) enemy->health -= deltaTime() * damage;
        face(there);
    }
    setAttacking(attacking);
    if (archer) arrowForce = arrowForceToward(here, there);
}

void Unit::attackCastle() {
    const glm::vec3 here = transform().position();
    kf::Object* part = enemyCastle.get();
    if (!part) {
        if (!castleAttackTag.empty()) enemyCastle = roster_->nearestTagged(scene(), castleAttackTag, here);
        return;
    }
    const glm::vec3 there = part->transform().position();
    if (archer) arrowForce = arrowForceToward(here, there);
    if (glm::distance(there, here) < castleStoppingDistance) {
        if (CastleMultiplayer* castle = owningCastle(*part)) castle->AttackCastle(*part, damage);
        face(there);
        setAttackingState(true);
    } else {
        if (agent) agent->setDestination(there);
        setAttackingState(false);
    }
}

CastleMultiplayer* Unit::owningCastle(const kf::Object& part) {
    kf::Object* castle = part.transform().parent();
    return castle ? castle->get<CastleMultiplayer>() : nullptr;
}

void Unit::setAttacking(bool attacking) {
    if (UnitAnimators::first(anims, "Attacking") != attacking) UnitAnimators::setAll(anims, "Attacking", attacking);
}

void Unit::setAttackingState(bool attacking) {
    setAttacking(attacking);
    // It stands while it hits a castle part and walks otherwise.
    if (agent && agent->isStopped != attacking) agent->isStopped = attacking;
}

void Unit::face(const glm::vec3& point) {
    const glm::vec3 here = transform().position();
    const glm::vec3 level{point.x, here.y, point.z};
    if (level != here) transform().lookAt(level);
}

glm::vec3 Unit::arrowForceToward(const glm::vec3& from, const glm::vec3& p) {
    return ArrowShooter::launchForce(glm::distance(from, p), p.y - from.y);
}

float Unit::stoppingDistance() const { return agent ? agent->stoppingDistance : 0.0f; }

void Unit::Die() {
    if (deathReported_) return;
    deathReported_ = true;
    const std::string& castleTag = masterSide() ? masterClientCastle : clientCastle;
    kf::Object* part = castleTag.empty() ? nullptr : scene().findWithTagFirst(castleTag);
    if (CastleMultiplayer* castle = part ? owningCastle(*part) : nullptr) {
        castle->DestroyUnit(object(), unitType, dieEffect);
        return;
    }
    // Its side's castle has no part left (the battle is decided): there is no
    // one to report the death to, so the master only takes the unit away.
    if (kf::NetworkSystem* network = kf::NetworkSystem::of(engine()); network && master) network->destroy(object());
}

kf::Routine Unit::raisingLoop() {
    for (;;) {
        if (!UnitAnimators::first(anims, "Attacking")) sendRaisingCall();
        co_await kf::seconds(skeletonDelay);
    }
}

void Unit::sendRaisingCall() {
    // Nothing is raised once the result is in: the room is being left.
    const CastleMultiplayer* own = DuelShared::of(engine()).localCastle();
    if (!view_ || !own || own->battleEnded) return;
    sendingRaisingCall_ = true;  // a call to all runs here at once, inside rpc
    view_->rpc("StartSkeletonSpawner", kf::net::CallTarget::All);
    sendingRaisingCall_ = false;
}

void Unit::StartSkeletonSpawner() { startRoutine(raisingSequence()); }

kf::Routine Unit::raisingSequence() {
    setRaising(true);
    co_await kf::seconds(0.5f);
    playSpawnEffect(true);
    if (master) {
        for (int i = 0; i < skeletonCount; ++i) {
            raiseSkeleton();
            co_await kf::seconds(2.0f / float(skeletonCount));
        }
    }
    playSpawnEffect(false);
    co_await kf::seconds(0.5f);
    setRaising(false);
}

void Unit::setRaising(bool on) {
    if (agent) agent->isStopped = on;
    if (!anims.empty()) anims.front()->setBool("Spawning", on);
}

void Unit::playSpawnEffect(bool on) {
    kf::Object* holder = spawnEffect.get();
    kf::ParticleEffect* effect = holder ? holder->get<kf::ParticleEffect>() : nullptr;
    if (!effect) return;
    if (on) effect->play();
    else effect->stop();
}

void Unit::raiseSkeleton() {
    kf::Random& random = engine().random();
    const float ahead = random.range(1.0f, 2.0f);
    const float aside = random.range(-0.5f, 0.5f);
    const glm::vec3 point = transform().position() + transform().forward() * ahead + transform().right() * aside;
    if (CastleMultiplayer* castle = DuelShared::of(engine()).localCastle()) castle->SpawnUnit(point, local, -1);
}

void Unit::addRemoteOperations(kf::net::RemoteOperations& ops) {
    // Only the master sends these: the master itself takes "SetLocalState" from
    // no one, and "StartSkeletonSpawner" only from its own raising loop.
    ops.add("SetLocalState", [this](bool isLocal) {
        if (master)
            RefusalLog::of(engine()).refuse("SetLocalState/master", "Unit {}: \"SetLocalState\" refused on the master",
                                            object().name());
        else SetLocalState(isLocal);
    });
    ops.add("StartSkeletonSpawner", [this]() {
        if (master && !sendingRaisingCall_)
            RefusalLog::of(engine()).refuse("StartSkeletonSpawner/client",
                                            "Unit {}: \"StartSkeletonSpawner\" from a client refused", object().name());
        else StartSkeletonSpawner();
    });
}

bool Unit::writeStream(kf::net::StreamWriter& writer) {
    if (!master) return false;
    writer.write(health);
    writer.write(transform().position());
    writer.write(transform().rotation());
    writer.write(UnitAnimators::first(anims, "Attacking"));
    if (archer) writer.write(arrowForce);
    return true;
}

void Unit::readStream(kf::net::StreamReader& reader, const kf::net::CallInfo& info) {
    if (master) {  // the master owns every unit: nothing streams to it
        RefusalLog::of(engine()).refuse("unit stream/master", "Unit {}: a unit stream from actor {} refused on the master",
                                        object().name(), info.sender);
        return;
    }
    const float streamedHealth = reader.readFloat();
    const glm::vec3 streamedPosition = reader.readVector3();
    const glm::quat streamedRotation = reader.readRotation();
    const bool attacking = reader.readBool();
    const glm::vec3 streamedForce = archer ? reader.readVector3() : arrowForce;
    if (reader.failed()) return;  // the client logs the reader's error
    if (reader.hasMore() || !finite(streamedHealth) || !finite(streamedPosition) || !finite(streamedForce) ||
        !finite(streamedRotation) || glm::length(streamedRotation) < 1e-3f) {
        RefusalLog::of(engine()).refuse("unit stream/shape",
                                        "Unit {}: a unit stream packet that does not fit the unit was dropped",
                                        object().name());
        return;
    }
    health = streamedHealth;
    position = streamedPosition;
    rotation = glm::normalize(streamedRotation);
    if (!anims.empty()) UnitAnimators::setAll(anims, "Attacking", attacking);
    if (archer) arrowForce = streamedForce;
    const float now = float(clock().time());
    // Two packets in one frame give no speed; nor does one that brings no move:
    // the copy, a little behind, goes on at the last speed to where the unit came
    // to rest instead of stopping short of it.
    const float moved = glm::distance(position, lastPosition);
    if (lastSerializeTime != 0.0f && now > lastSerializeTime && moved > 0.0f)
        clientSpeed = moved / (now - lastSerializeTime);
    lastSerializeTime = now;
    lastPosition = position;
}

}  // namespace keepfall::duel
