#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Animator;
class AudioSource;
class NavAgent;
class ParticleEffect;
class Prefab;
namespace ui {
class Slider;
}
}  // namespace kf

namespace keepfall {

class Castle;
class UnitRoster;
class WalkArea;
class archer;

// Every unit of either side: chooses the nearest enemy unit in reach or else
// the nearest enemy castle part, walks there with its agent, deals continuous
// damage, obeys move orders while selected, wanders once nothing is left to
// attack and dies below 1 hit point, paying its reward. A caster also raises
// skeletons at intervals.
class Character : public kf::ComponentOf<Character> {
public:
    // Template values.
    float lives = 100.0f;
    float damage = 10.0f;              // hit points per second
    float minAttackDistance = 10.0f;   // enemies closer than this are engaged
    float castleStoppingDistance = 2.0f;
    int addGold = 0;                   // paid to the player when this unit dies
    std::string attackTag;             // "Enemy" for the player's units, "Knight" for the enemy's
    std::string attackCastleTag;       // "Enemy Castle" or "Player Castle"
    const kf::Prefab* dieParticles = nullptr;
    const kf::Prefab* ragdoll = nullptr;
    kf::AudioClipPtr attackAudio, runAudio;
    bool wizard = false;
    const kf::Prefab* skeleton = nullptr;
    int skeletonAmount = 0;
    float newSkeletonsWaitTime = 5.0f;

    // Run-time state.
    bool selected = false;
    kf::ObjectRef currentTarget;
    kf::ObjectRef castle;
    glm::vec3 castleAttackPosition{0.0f};
    bool goingToClickedPos = false;
    glm::vec3 targetPosition{0.0f};
    bool wizardSpawns = false;
    float startLives = 0.0f;
    float defaultStoppingDistance = 0.0f;
    glm::vec3 randomTarget{0.0f};  // (0, 0, 0): no wander point
    kf::Ref<WalkArea> area;
    kf::NavAgent* agent = nullptr;             // components of the unit's own object
    std::vector<kf::Animator*> animators;      // every state machine in the unit; the first is read
    kf::AudioSource* source = nullptr;
    // Children: "Health" with its "Healthbar", "selected object", "dust", and
    // the caster's "Spawn effect".
    kf::ObjectRef health, selectedObject;
    kf::Ref<kf::ui::Slider> healthbar;
    kf::Ref<kf::ParticleEffect> dustEffect, spawnEffect;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void findCurrentTarget();
    void findClosestCastle();
    void checkForClickedPosition();
    glm::vec3 getRandomPosition(const WalkArea& walkArea);
    void spawnSkeleton();

    bool attacking() const { return attacking_; }
    void setAttacking(bool on);
    void select();
    void deselect();
    bool dying() const { return dying_; }
    // The unit's Character that `currentTarget` carries, if any.
    Character* targetUnit() const;

private:
    // In a crowded battle the roster runs most units' updates side by side
    // before the frame's other updates (UnitRoster::beforeUpdate). Whether
    // this unit's update now would change nothing but the unit itself, the
    // blow it lands and the sound it starts aside.
    bool actsAlone() const;
    // This frame's update, keeping back the blow and the sound; the update
    // hook then passes this frame.
    void actAlone();
    // Lands the blow and starts the sound actAlone kept back.
    void finishActingAlone();
    void act();
    // This frame's damage to `lives`: at once, or kept back while acting alone.
    void land(float& lives);
    void showHealth(const glm::vec3& position);
    void updateDust();
    void wander(const glm::vec3& position);
    void pursue(const glm::vec3& position);
    void engage(Character* target, kf::Object& targetObject, float distance);
    void siege(const glm::vec3& position);
    void playAudio(const kf::AudioClipPtr& clip);
    void setTarget(kf::Object* target);
    void die();
    kf::Routine raiseSkeletons();
    bool threatened() const;

    friend class UnitRoster;
    UnitRoster* roster_ = nullptr;
    std::size_t rosterSlot_ = 0;  // where the roster keeps this unit
    kf::Ref<Character> targetUnit_;
    kf::Ref<Castle> castlePart_;
    bool dying_ = false;
    // What this unit last told its animators, its dust and its sound: each is
    // told again only when that changes, not every frame.
    bool attacking_ = false;
    std::int8_t dustFighting_ = -1;    // the fighting state the dust was last set for; -1 never
    kf::AudioClipPtr clip_;          // the clip its source was last given
    // Acting alone: the frame the roster ran this unit's update (0 never), and
    // what it kept back for the calling thread.
    bool alone_ = false;
    bool started_ = false;
    std::uint64_t actedAloneFrame_ = 0;
    float* blowOn_ = nullptr;
    float blow_ = 0.0f;
    std::optional<kf::AudioClipPtr> soundKept_;
};

// The unit behaviour of a unit template: on its root, or else on its first child.
const Character* unitOf(const kf::Prefab& unit);

}  // namespace keepfall
