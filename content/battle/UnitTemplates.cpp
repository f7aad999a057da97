/*
 * Registers a unit's template under its tuning name and fills it in one pass. Character gets its
 * numbers from the tuning, its target tags from the side and its effect, skeleton and arrow from
 * the links; UnitParts then adds the body, look and optional parts. The side changes tags and
 * colours but no strength, so both sides' units follow the same path. Templates named in the links
 * have to exist before the unit that uses them is made.
 */
#include "content/battle/UnitTemplates.h"

#include "content/battle/EffectTemplates.h"
#include "content/battle/UnitParts.h"

#include "battle/Character.h"
#include "battle/archer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshModel.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace keepfall {

namespace {
const glm::vec4 kPlayerMark{0.2f, 0.45f, 1.0f, 1.0f};
const glm::vec4 kEnemyMark{0.9f, 0.15f, 0.1f, 1.0f};

// Health bars in the side's colour tell friend from foe across the field.
void healthBar(kf::Object& root, const UnitParts& parts, float lives, bool player) {
    kf::ui::Canvas& canvas = kf::ui::worldCanvas(root, "Health", {parts.healthBarWidth(), 0.3f});
    canvas.object().transform().setLocalPosition({0, parts.healthBarHeight(), 0});
    kf::Object& bar = kf::ui::element(canvas.object(), "Healthbar", kf::ui::Placement::fill());
    bar.add<kf::ui::Image>().colour = {0.1f, 0.1f, 0.1f, 0.8f};
    kf::ui::image(bar, "Fill", kf::ui::Placement::fill(), player ? UnitParts::kPlayerHealth : UnitParts::kEnemyHealth);
    auto& slider = bar.add<kf::ui::Slider>();
    slider.interactable = false;
    // The range is set before the value so that the full value already lies within it: 50 lives
    // give 0 to 50, starting at 50.
    slider.setRange(0.0f, lives);
    slider.setValueWithoutNotify(lives);
}
}  // namespace

const kf::Prefab& makeUnitTemplate(kf::Engine& engine, const tuning::UnitValues& s, bool player, const UnitLinks& links) {
    kf::Prefab& prefab = engine.templates().add(s.name);
    kf::Object& root = prefab.root();
    // A root with components was filled by an earlier call and is returned as it is, with the new
    // side, values and links ignored. Units of the two sides therefore need different names.
    if (!root.components().empty()) return prefab;  // registered before
    root.setTag(player ? "Knight" : "Enemy");
    const UnitParts parts(s);
    const bool tank = parts.tank();

    auto& unit = root.add<Character>();
    unit.lives = s.lives;
    unit.damage = s.damage;
    unit.minAttackDistance = s.reach;
    unit.castleStoppingDistance = s.castleReach;
    unit.addGold = s.reward;
    unit.attackTag = player ? "Enemy" : "Knight";
    unit.attackCastleTag = player ? "Enemy Castle" : "Player Castle";
    unit.dieParticles = links.dieParticles;
    unit.attackAudio = gameClip(engine, tank ? "cannon" : "sword");
    unit.runAudio = gameClip(engine, tank ? "engine" : "footsteps");
    unit.wizard = s.caster;
    unit.skeleton = links.skeleton;
    unit.skeletonAmount = s.skeletons;
    unit.newSkeletonsWaitTime = s.castWait;

    parts.addAgent(root);
    parts.addAnimator(root);
    root.add<kf::AudioSource>().volume = 0.4f;
    parts.addBody(root);
    parts.addSideMark(parts.addLook(root), player ? kPlayerMark : kEnemyMark);

    healthBar(root, parts, s.lives, player);
    parts.addSelectionMarker(root);
    auto& dust = root.createChild("dust").add<kf::ParticleEffect>();
    dust.kind = "dust";
    dust.loop = true;
    dust.playOnAwake = false;
    dust.colour = {0.6f, 0.5f, 0.35f, 0.6f};
    dust.size = tank ? 2.0f : 0.8f;

    if (parts.shooter()) {
        parts.addShooterParts(root);
        root.add<archer>().arrow = links.arrow;
    }
    // This goes by the tuning's caster flag, while melee() below goes by gear: a caster carrying
    // something other than a staff could get both the raise effect and hit sparks.
    if (s.caster) parts.addRaiseEffect(root);
    if (parts.melee()) parts.addHitSparks(root);
    if (s.risesFromGround) parts.addRising(root, gameClip(engine, "bones rising"));
    return prefab;
}

}  // namespace keepfall
