#pragma once
#include <glm/glm.hpp>

#include "content/battle/BattleTuning.h"
#include "platform/audio/AudioClip.h"

namespace kf {
class MeshModel;
class Object;
}  // namespace kf

namespace keepfall {

// The pieces a unit's template is built from, whichever battle drives the
// unit (the campaign's Character or the duel's networked Unit): its agent,
// animation, physical body, look, selection marker and the parts of shooters
// and casters, all from the unit's tuning.
class UnitParts {
public:
    // Health bar colours that tell the sides apart: the player's blue, the enemy's red.
    static constexpr glm::vec4 kPlayerHealth{0.3f, 0.8f, 1.0f, 1.0f};
    static constexpr glm::vec4 kEnemyHealth{1.0f, 0.3f, 0.2f, 1.0f};

    explicit UnitParts(const tuning::UnitValues& values);

    bool tank() const { return tank_; }
    bool shooter() const;
    // Fights hand to hand: neither a shooter nor a tank (which fires shells) nor a caster.
    bool melee() const;
    float radius() const { return radius_; }
    // Where the health bar floats above the unit's feet, and how wide it is.
    float healthBarHeight() const;
    float healthBarWidth() const;

    void addAgent(kf::Object& root) const;
    void addAnimator(kf::Object& root) const;
    // A kinematic body with a capsule: arrows and pointer rays meet the unit.
    void addBody(kf::Object& root) const;
    // The drawn unit, a child "Body"; a side mark is a disc of that colour under it.
    kf::MeshModel& addLook(kf::Object& root) const;
    void addSideMark(kf::MeshModel& look, const glm::vec4& colour) const;
    // "selected object", shown while the unit is selected.
    void addSelectionMarker(kf::Object& root) const;
    // "Arrow spawner" and "Animation arrow" of a shooter.
    void addShooterParts(kf::Object& root) const;
    // "Hit sparks" of a unit that fights hand to hand: thrown out where its blows land.
    void addHitSparks(kf::Object& root) const;
    // "Rising": the dust and the sound of a unit coming up out of the ground (a skeleton).
    void addRising(kf::Object& root, kf::AudioClipPtr sound) const;
    // "Spawn effect" of a caster, played while it raises skeletons.
    void addRaiseEffect(kf::Object& root) const;

private:
    tuning::UnitValues values_;
    bool tank_;
    float radius_, lookScale_, size_, ring_;
};

}  // namespace keepfall
