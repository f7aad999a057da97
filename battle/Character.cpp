/*
 * Drives one battle unit: each frame it looks for a castle and an enemy, dies if its lives are
 * gone, and then follows a move order, fights, besieges or wanders. act() holds that sequence. It
 * runs from update(), or earlier in the frame through actAlone(), which keeps back the blow and
 * the sound until finishActingAlone() applies them. Units share the roster, which picks targets
 * and hands out the camera and manager. A wizard also runs raiseSkeletons() beside act(), and the
 * two are tied together by wizardSpawns.
 */
#include "battle/Character.h"

#include "battle/Castle.h"
#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "frontend/camera/MobileFlags.h"
#include "battle/UnitAnimators.h"
#include "battle/UnitRoster.h"
#include "battle/WalkArea.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/Shown.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PointerRay.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Slider.h"

namespace keepfall {

// The unit joins the roster on waking and leaves it in onDestroy(), so the roster needn't hold on
// to a unit that is gone.
void Character::awake() {
    roster_ = &UnitRoster::of(engine());
    roster_->add(*this);
}

void Character::onDestroy() {
    if (roster_) roster_->remove(*this);
}

void Character::start() {
    source = object().get<kf::AudioSource>();
    if (source) clip_ = source->clip();
    selected = false;
    goingToClickedPos = false;
    agent = object().get<kf::NavAgent>();
    animators = UnitAnimators::collect(object());

    kf::Object* healthObject = object().findChild("Health");
    health = healthObject;
    if (healthObject) {
        if (kf::Object* bar = healthObject->findDescendant("Healthbar")) healthbar = bar->get<kf::ui::Slider>();
        // The bar stays hidden while the unit is unhurt; act() shows it once lives differ from
        // startLives.
        healthObject->setActive(false);
    }
    selectedObject = object().findChild("selected object");
    kf::setShown(selectedObject, false);

    if (healthbar) {
        healthbar->setRange(0.0f, lives);
        healthbar->setValueWithoutNotify(lives);
    }
    startLives = lives;
    // Remembered because wander() may lower the agent's value; pursue() puts this one back.
    defaultStoppingDistance = agent ? agent->stoppingDistance : 0.0f;
    findClosestCastle();
    if (kf::Object* dust = object().findChild("dust")) dustEffect = dust->get<kf::ParticleEffect>();
    if (kf::Object* effect = object().findChild("Spawn effect")) spawnEffect = effect->get<kf::ParticleEffect>();
    if (wizard) startRoutine(raiseSkeletons());
    area = scene().findObjectOfType<WalkArea>();
    // Until this is set actsAlone() refuses, as the agent, animators and sound source above
    // haven't been looked up yet.
    started_ = true;
}

void Character::update() {
    // A unit that has already acted alone in this frame must not act again, or it would strike
    // twice.
    if (actedAloneFrame_ != clock().frameCount) act();
}

// Tells whether this frame's act() may run through actAlone(). Blows and sounds aren't among the
// reasons to refuse, since land() and playAudio() hold them back.
bool Character::actsAlone() const {
    // A move order reads the pointer and the clicked point; a lost castle sends
    // the unit wandering (the engine's random numbers); choosing a target
    // builds the roster's grids; a death reaches the scene, the gold and the
    // roster; a health bar shown for the first time wakes objects.
    if (!started_ || selected || !castle || !currentTarget || (lives < 1.0f && !dying_)) return false;
    const kf::Object* bar = health.get();
    return lives == startLives || !bar || bar->activeSelf();
}

// Call it only when actsAlone() is true, and follow it with finishActingAlone() before the next
// round: there is room for just one kept blow and one kept sound. One act() makes no more than
// that.
void Character::actAlone() {
    alone_ = true;
    act();
    alone_ = false;
    actedAloneFrame_ = clock().frameCount;
}

// Blows are subtracted here one unit after another, so several attackers on one victim all count.
// blowOn_ points straight into the victim, which must still exist at this moment.
void Character::finishActingAlone() {
    if (blowOn_) *blowOn_ -= blow_;
    blowOn_ = nullptr;
    if (soundKept_ && source) {
        source->setClip(*soundKept_);
        source->play();
    }
    soundKept_.reset();
}

// The parameter is the victim's lives and hides the unit's own member of that name. Damage is per
// second: 30 at a frame of 1/60 s takes 0.5.
void Character::land(float& lives) {
    const float blow = damage * deltaTime();
    if (!alone_) {
        lives -= blow;
        return;
    }
    blowOn_ = &lives;
    blow_ = blow;
}

void Character::act() {
    const glm::vec3 position = transform().position();
    // Stays true only when the frame began with neither a castle nor a target. Even if one is
    // found just now, the unit wanders for this frame and pursues from the next.
    bool castleMissing = false;
    if (!castle) {
        findClosestCastle();
        castleMissing = true;
    }
    if (lives != startLives) showHealth(position);
    if (!currentTarget) findCurrentTarget();
    else castleMissing = false;
    // The limit is 1, not 0, so a unit with 0.4 left dies. dying_ keeps gold and kills from being
    // counted twice, and the rest of act() still runs for this last frame.
    if (lives < 1.0f && !dying_) {
        dying_ = true;
        die();
    }
    if (dustFighting_ != std::int8_t(attacking_)) updateDust();
    // Clicks are read before the movement is chosen, so an order takes effect in the same frame.
    checkForClickedPosition();
    if (castleMissing && !goingToClickedPos) wander(position);
    else pursue(position);
}

void Character::showHealth(const glm::vec3& position) {
    kf::Object* healthObject = health.get();
    if (!healthObject) return;
    if (!healthObject->activeSelf()) healthObject->setActive(true);
    // Faces away from the camera, toward the camera's mirror image through the unit.
    if (kf::Camera* camera = roster_->mainCamera(scene()))
        healthObject->transform().lookAt(2.0f * position - camera->transform().position());
    if (healthbar) healthbar->setValueWithoutNotify(lives);
}

void Character::updateDust() {
    dustFighting_ = std::int8_t(attacking_);
    kf::ParticleEffect* dust = dustEffect.get();
    if (!dust) return;
    const bool fighting = attacking_;
    if (!fighting && !dust->isPlaying()) dust->play();
    else if (fighting && dust->isPlaying()) dust->stop();
}

void Character::pursue(const glm::vec3& position) {
    // Undoes the shorter distance that wander() may have set; otherwise the unit would walk closer
    // to its enemies than intended.
    if (agent && agent->stoppingDistance != defaultStoppingDistance) agent->stoppingDistance = defaultStoppingDistance;
    const float stopping = agent ? agent->stoppingDistance : 0.0f;

    if (goingToClickedPos) {
        // Under a move order the unit ignores enemies until it arrives.
        if (glm::distance(position, targetPosition) < stopping + 1.0f) {
            // The agent halts at its stopping distance, so the order ends 1 further out: with a
            // stopping distance of 2, it is done at less than 3 from the point.
            goingToClickedPos = false;
            if (!wizardSpawns && agent) agent->isStopped = false;
        }
        return;
    }
    // An enemy within minAttackDistance comes before the castle. One further away stays the
    // target, but the unit goes on to the siege.
    if (kf::Object* target = currentTarget.get()) {
        const float distance = glm::distance(position, target->transform().position());
        if (distance < minAttackDistance) {
            engage(targetUnit(), *target, distance);
            return;
        }
    }
    siege(position);
}

// Walks toward the target and strikes once it is within the stopping distance. With
// minAttackDistance 10 and a stopping distance of 2, an enemy at 6 is approached and one at 2 is
// hit.
void Character::engage(Character* target, kf::Object& targetObject, float distance) {
    const glm::vec3 targetPosition = targetObject.transform().position();
    if (agent) {
        if (!wizardSpawns) agent->isStopped = false;
        agent->setDestination(targetPosition);
    }
    const float stopping = agent ? agent->stoppingDistance : 0.0f;
    if (distance <= stopping) {
        // Looks at the target at the unit's own height, so it turns without tilting on uneven
        // ground.
        transform().lookAt({targetPosition.x, transform().position().y, targetPosition.z});
        setAttacking(true);
        playAudio(attackAudio);
        if (target) land(target->lives);
    }
    if (attacking() && distance > stopping && !wizardSpawns) {
        setAttacking(false);
        playAudio(runAudio);
    }
}

void Character::siege(const glm::vec3& position) {
    if (agent) {
        if (!wizardSpawns) agent->isStopped = false;
        agent->setDestination(castleAttackPosition);
    }
    Castle* part = castlePart_.get();
    // The distance is measured to the part's position, so its size is added to reach its outside:
    // 3 plus a size of 2 lets the unit strike from 5 away.
    if (castle && part && glm::distance(position, castleAttackPosition) <= castleStoppingDistance + part->size) {
        if (agent) agent->isStopped = true;
        setAttacking(true);
        land(part->lives);
        playAudio(attackAudio);
        return;
    }
    // A wizard raising skeletons keeps standing and keeps its animation and sound.
    if (wizardSpawns) return;
    if (agent) agent->isStopped = false;
    setAttacking(false);
    playAudio(runAudio);
}

void Character::wander(const glm::vec3& position) {
    const WalkArea* walkArea = area.get();
    if (!walkArea) return;
    // A new point is drawn at less than 3 from the old one. With a longer stopping distance the
    // agent could halt before that and stay there.
    if (agent && agent->stoppingDistance > 2.0f) agent->stoppingDistance = 2.0f;
    if (randomTarget == glm::vec3(0.0f) || glm::distance(position, randomTarget) < 3.0f)
        randomTarget = getRandomPosition(*walkArea);
    // The zero vector stands for "no point": nothing was drawn yet or the ray found no ground. The
    // next frame tries again.
    if (randomTarget == glm::vec3(0.0f)) return;
    if (attacking()) {
        setAttacking(false);
        playAudio(runAudio);
    }
    if (agent) {
        agent->isStopped = false;
        agent->setDestination(randomTarget);
    }
}

// Draws x and z inside the walk area and drops a ray from its top through its full height to find
// the ground. A centre of 10 and a width of 40 give x from -10 to 30.
glm::vec3 Character::getRandomPosition(const WalkArea& walkArea) {
    kf::Random& random = engine().random();
    const float x = walkArea.center.x + random.range(-walkArea.area.x / 2.0f, walkArea.area.x / 2.0f);
    const float z = walkArea.center.z + random.range(-walkArea.area.z / 2.0f, walkArea.area.z / 2.0f);
    const kf::PhysicsWorld* physics = engine().service<kf::PhysicsWorld>();
    if (!physics) return glm::vec3(0.0f);
    const glm::vec3 top{x, walkArea.center.y + walkArea.area.y / 2.0f, z};
    if (auto hit = physics->raycast(top, {0.0f, -1.0f, 0.0f}, walkArea.area.y)) return hit->point;
    return glm::vec3(0.0f);
}

void Character::findCurrentTarget() {
    setTarget(roster_->chooseTarget(scene(), attackTag, currentTarget.get(), transform().position()));
}

// Changes the target and its cached Character together, so the component is looked up only when
// the target changes.
void Character::setTarget(kf::Object* target) {
    if (target == currentTarget.get()) return;
    currentTarget = target;
    targetUnit_ = target ? target->get<Character>() : nullptr;
}

Character* Character::targetUnit() const {
    kf::Object* target = currentTarget.get();
    if (!target) return nullptr;
    // The cached unit counts only if it belongs to the current target's object; otherwise the
    // component is looked up afresh.
    return targetUnit_.objectPtr() == target ? targetUnit_.get() : target->get<Character>();
}

void Character::findClosestCastle() {
    const glm::vec3 position = transform().position();
    kf::Object* best = nullptr;
    float bestDistance = 0.0f;
    for (kf::Object* part : scene().findWithTag(attackCastleTag)) {
        const float d = glm::distance(position, part->transform().position());
        if (!best || d < bestDistance) {
            best = part;
            bestDistance = d;
        }
    }
    // With no part left the old values stay, and `castle` remains unset for act() to notice.
    if (!best) return;
    castle = best;
    castlePart_ = best->get<Castle>();
    castleAttackPosition = best->transform().position();
}

void Character::checkForClickedPosition() {
    if (!selected) return;
    const kf::Input& input = engine().input();
    const bool right = input.getMouseButtonDown(1), left = input.getMouseButtonDown(0);
    if (!right && !left) return;
    const bool mobile = scene().find("Mobile") != nullptr;
    // With a "Mobile" object in the scene the left button gives orders, and only in the move mode;
    // without one it is the right button.
    if (!((right && !mobile) || (left && mobile && MobileFlags::selectionModeMove(engine())))) return;

    const auto hit = kf::hitThrough(engine(), roster_->mainCamera(scene()), input.mousePosition());
    // Only a hit on the ground is an order; a click on a unit or a castle changes nothing.
    if (!hit || !hit->object || hit->object->tag() != "Battle ground") return;

    if (agent) {
        agent->isStopped = false;
        agent->setDestination(hit->point);
    }
    CharacterManager::clickedPos(engine()) = hit->point;
    targetPosition = hit->point;
    goingToClickedPos = true;
    setAttacking(false);
    playAudio(runAudio);
    if (kf::Object* marker = CharacterManager::target(engine()).get()) {
        marker->transform().setPosition(hit->point);
        marker->setActive(true);
    }
}

// The first animator's flag is what the unit's fighting reads; without animators it never fights.
void Character::setAttacking(bool on) {
    if (animators.empty() || on == attacking_) return;
    attacking_ = on;
    UnitAnimators::setAll(animators, "Attacking", on);
}

void Character::select() {
    selected = true;
    kf::setShown(selectedObject, true);
}

void Character::deselect() {
    selected = false;
    kf::setShown(selectedObject, false);
}

void Character::playAudio(const kf::AudioClipPtr& clip) {
    // The callers ask for their sound every frame; without this test the clip would restart each
    // time. clip_ changes at once even when playing is put off.
    if (!source || clip_ == clip) return;
    clip_ = clip;
    // The source reaches the engine's audio system: while acting alone, later.
    if (alone_) {
        soundKept_ = clip;
        return;
    }
    source->setClip(clip);
    source->play();
}

// Leaves a ragdoll if there is one, or else the death particles. addGold is paid whichever side
// the unit was on, but only the "Enemy" tag counts as a kill.
void Character::die() {
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    if (!ragdoll) {
        if (dieParticles)
            scene().instantiate(*dieParticles, position + glm::vec3(0.0f, 2.0f, 0.0f), rotation,
                                roster_->manager(scene()));
    } else {
        scene().instantiate(*ragdoll, position, rotation);
    }
    CharacterManager::gold(engine()) += addGold;
    if (object().tag() == "Enemy") ++Manager::enemiesKilled(engine());
    roster_->retargetAll(this);
    // The scene removes it at the end of this frame, so it has no update after
    // this one. (A routine waiting for the frame's end would resume only at the
    // end of the next frame and leave it a second update.)
    scene().destroy(object());
}

bool Character::threatened() const {
    const kf::Object* target = currentTarget.get();
    return target && glm::distance(transform().position(), target->transform().position()) < minAttackDistance;
}

// Repeats for as long as the unit lives: wait until no enemy is near, raise a group, then rest.
// With four skeletons the raising takes 0.5 + 2 + 0.5 = 3 seconds.
kf::Routine Character::raiseSkeletons() {
    if (kf::ParticleEffect* effect = spawnEffect.get()) effect->stop();
    for (;;) {
        while (attacking() || threatened()) co_await kf::seconds(newSkeletonsWaitTime);
        // From here engage() and siege() leave the agent's halt alone, so the wizard stands still
        // while it casts.
        wizardSpawns = true;
        if (agent) agent->isStopped = true;
        if (!animators.empty()) animators.front()->setBool("Spawning", true);
        co_await kf::seconds(0.5f);
        if (kf::ParticleEffect* effect = spawnEffect.get()) effect->play();
        for (int i = 0; i < skeletonAmount; ++i) {
            spawnSkeleton();
            // Spreads the group over 2 seconds: four skeletons come 0.5 s apart. An amount of zero
            // skips the loop, so there is no division by zero.
            co_await kf::seconds(2.0f / float(skeletonAmount));
        }
        if (kf::ParticleEffect* effect = spawnEffect.get()) effect->stop();
        co_await kf::seconds(0.5f);
        wizardSpawns = false;
        if (!animators.empty()) animators.front()->setBool("Spawning", false);
        co_await kf::seconds(newSkeletonsWaitTime);
    }
}

void Character::spawnSkeleton() {
    if (!skeleton) return;
    kf::Random& random = engine().random();
    const float dx = random.range(1.0f, 2.0f);
    const float dz = random.range(-0.5f, 0.5f);
    // The offset is in world axes, 1 to 2 along x whichever way the wizard faces, and the skeleton
    // starts unrotated.
    scene().instantiate(*skeleton, transform().position() + glm::vec3(dx, 0.0f, dz), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Looks at the template's root and then at its first child only; a Character deeper down or on a
// later child gives null.
const Character* unitOf(const kf::Prefab& unit) {
    if (const Character* c = unit.root().get<Character>()) return c;
    const auto& children = unit.root().transform().children();
    return children.empty() ? nullptr : children.front()->get<Character>();
}

}  // namespace keepfall
