// Units in the battle: continuous damage, when a unit dies and what its death
// pays, castle parts breaking into their fracture copies, and the caster's
// skeletons.
#include <vector>

#include "battle/Castle.h"
#include "battle/Character.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "battle/WalkArea.h"
#include "platform/nav/NavAgent.h"
#include "platform/ui/Slider.h"
#include "platform/render/ParticleEffect.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

// Checks the rules of units and castle parts by placing them in a running battle, writing fields
// such as lives or addGold directly, stepping frames and reading the state back. SetUp loads the
// scene, runs a frame and only then starts the battle. A spawned unit needs a frame before its
// targets can be read. Dying units and falling parts are destroyed during a frame, so the tests
// read what they need beforehand or hold an ObjectRef that tells whether the object still exists.
class UnitBehaviourTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        loadQuiet();
        frames(1);
        startBattle();
    }
    // A unit of the battle that stays where it is put.
    Character& standing(const std::string& templateName, const glm::vec3& at) {
        kf::Object& unit = spawn(templateName, at);
        unit.get<kf::NavAgent>()->setEnabled(false);
        // The reference is good only while the unit exists; a test that lets the unit die must not
        // use it afterwards.
        return *unit.get<Character>();
    }
    // Steps `seconds` of game time in frames of `step` seconds.
    void run(double seconds, double step) {
        // The end is fixed in whole ticks, so frame times add up without rounding drift. The loop
        // ends only if scaledTicks advances, which is why the check of a halted battle steps with
        // frames() instead.
        const std::int64_t end = engine->clock().scaledTicks + kf::Clock::toTicks(seconds);
        while (engine->clock().scaledTicks < end) engine->frame(step);
    }
    // Destroyed objects can still be in the scene's list, so they are left out of the count.
    std::size_t count(const std::string& name) {
        std::size_t n = 0;
        for (kf::Object* o : scene().objects()) n += o->name() == name && !o->destroyed();
        return n;
    }
};

TEST_F(UnitBehaviourTest, DamageIsItsRatePerSecondTimesTheFrameTime) {
    // One second takes 100, 50 or 20 frames at these steps, and the loss must be the same each
    // time.
    for (const double step : {0.01, 0.02, 0.05}) {
        SCOPED_TRACE(step);
        Character& ours = standing("militia", {-20.0f, 0.0f, 0.0f});
        Character& theirs = standing("enemy", {-19.0f, 0.0f, 0.0f});  // within both stopping distances
        frames(1);                                                      // they start and choose each other
        // Read after the first frame, so that whatever happened while the units chose each other
        // stays out of the measured second.
        const float ourLives = ours.lives, theirLives = theirs.lives;
        run(1.0, step);
        EXPECT_NEAR(ourLives - ours.lives, theirs.damage * 1.0f, 1e-3f);
        EXPECT_NEAR(theirLives - theirs.lives, ours.damage * 1.0f, 1e-3f);
        EXPECT_TRUE(ours.attacking());
        EXPECT_EQ(ours.source->clip(), ours.attackAudio);
        // A hurt unit shows its health bar at its hit points (as its own update found them,
        // before this frame's blows).
        EXPECT_TRUE(ours.health->activeSelf());
        // The bar may lag by one frame's blow: at a damage rate of 10 and a step of 0.05 s that is
        // 0.5 points, and the factor 1.01 leaves room for rounding.
        EXPECT_NEAR(ours.healthbar->value(), ours.lives, theirs.damage * float(step) * 1.01f);
        EXPECT_LT(ours.healthbar->value(), ourLives);
        // While the battle stands still no blow lands.
        engine->setTimeScale(0.0f);
        const float held = ours.lives;
        frames(50);
        EXPECT_EQ(ours.lives, held);
        engine->setTimeScale(1.0f);
        // The next step size places a new pair on the same spots, so this pair has to be gone
        // first or the units could choose old opponents.
        scene().destroy(ours.object());
        scene().destroy(theirs.object());
        frames(1);
    }
}

TEST_F(UnitBehaviourTest, AUnitBesiegesTheClosestPartFromItsReachAndThenTheNextOne) {
    // Spawned with its agent left on, unlike the units from standing(), because it has to walk to
    // the gate.
    Character& unit = *spawn("militia", {30.0f, 0.0f, 0.0f}).get<Character>();
    frames(1);
    kf::Object* gate = unit.castle.get();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->name(), "Castle gate");
    EXPECT_EQ(unit.castleAttackPosition, gate->transform().position());
    Castle& part = *gate->get<Castle>();
    // The part's own size counts towards the reach: a stopping distance of 2 and a size of 3 would
    // let the unit strike from 5 away.
    const float reach = unit.castleStoppingDistance + part.size;
    const float lives = part.lives;
    // Steps until the first blow lands, at most 400 frames; the assertion after it tells a blow
    // from a timeout.
    for (int i = 0; i < 400 && part.lives == lives; ++i) frames(1);
    ASSERT_LT(part.lives, lives);
    EXPECT_LE(glm::distance(unit.transform().position(), unit.castleAttackPosition), reach);
    EXPECT_TRUE(unit.agent->isStopped);
    EXPECT_TRUE(unit.attacking());
    const float before = part.lives;
    run(1.0, kStep);
    EXPECT_NEAR(before - part.lives, unit.damage, 5e-3f);  // 50 float steps off a part of hundreds of points

    part.lives = 0.0f;
    // Two frames leave time for the part to fall and for the unit to choose again.
    frames(2);
    ASSERT_NE(unit.castle.get(), nullptr);
    EXPECT_NE(unit.castle.get()->name(), "Castle gate");
    EXPECT_EQ(unit.castleAttackPosition, unit.castle.get()->transform().position());
}

TEST_F(UnitBehaviourTest, WithNoEnemyCastleLeftAUnitWandersInTheWalkArea) {
    manager().destroyCastle = false;  // the battle goes on without the enemy castle
    for (kf::Object* part : scene().findWithTag("Enemy Castle")) scene().destroy(*part);
    // The parts must be gone before the unit appears, or it could still choose one of them.
    frames(1);
    Character& unit = standing("militia", {0.0f, 0.0f, 0.0f});
    frames(2);
    const WalkArea& area = *scene().findObjectOfType<WalkArea>();
    // The area holds full widths around its centre, so half lies on each side: a width of 60
    // around x = 10 runs from -20 to 40. Height is ignored.
    auto inArea = [&](const glm::vec3& p) {
        return std::abs(p.x - area.center.x) <= area.area.x / 2 && std::abs(p.z - area.center.z) <= area.area.z / 2;
    };
    const glm::vec3 first = unit.randomTarget;
    ASSERT_NE(first, glm::vec3(0.0f));
    EXPECT_TRUE(inArea(first));
    EXPECT_EQ(unit.agent->destination(), first);
    // The agent stops within 2 units of its point, closer than the 3 units at which a new point is
    // picked, so a walking unit gets its next point before it comes to rest.
    EXPECT_LE(unit.agent->stoppingDistance, 2.0f);
    // Just over 3 units from the point it keeps it; just under, it picks another.
    unit.transform().setPosition(first + glm::vec3(3.05f, 0.0f, 0.0f));
    frames(1);
    EXPECT_EQ(unit.randomTarget, first);
    unit.transform().setPosition(first + glm::vec3(2.95f, 0.0f, 0.0f));
    frames(1);
    EXPECT_NE(unit.randomTarget, first);
    EXPECT_TRUE(inArea(unit.randomTarget));
}

TEST_F(UnitBehaviourTest, AUnitDiesBelowOneHitPointAndTheDeathPaysItsReward) {
    struct Case {
        const char* templateName;
        float lives;
        int reward;
        bool dies;
        int kills;
    };
    const Case cases[] = {{"enemy", 1.0f, 15, false, 0},
                          {"enemy", 0.5f, 15, true, 1},
                          {"enemy", 0.0f, 15, true, 1},
                          {"militia", 0.5f, 7, true, 0}};  // a player unit's death pays too, but is no kill
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " at " + std::to_string(c.lives));
        Character& unit = standing(c.templateName, {0.0f, 0.0f, 20.0f});
        unit.addGold = c.reward;
        const kf::ObjectRef ref(&unit.object());
        frames(1);
        const int gold = CharacterManager::gold(*engine), kills = Manager::enemiesKilled(*engine);
        const std::size_t effects = count(c.templateName == std::string("enemy") ? "enemy death" : "player death");
        unit.lives = c.lives;
        frames(1);
        EXPECT_EQ(!ref, c.dies);
        EXPECT_EQ(CharacterManager::gold(*engine) - gold, c.dies ? c.reward : 0);
        EXPECT_EQ(Manager::enemiesKilled(*engine) - kills, c.kills);
        if (c.dies) {
            EXPECT_EQ(count(c.templateName == std::string("enemy") ? "enemy death" : "player death"), effects + 1);
        } else {
            scene().destroy(unit.object());
        }
        frames(1);
    }
}

TEST_F(UnitBehaviourTest, ADeathSendsTheUnitsThatFoughtItToTheNextEnemy) {
    // The enemies stand 1 and 6 units away and nobody walks, so the first is the expected choice
    // until it dies.
    Character& ours = standing("militia", {-20.0f, 0.0f, 0.0f});
    Character& first = standing("enemy", {-19.0f, 0.0f, 0.0f});
    Character& second = standing("enemy", {-20.0f, 0.0f, 6.0f});
    frames(1);
    ASSERT_EQ(ours.currentTarget.get(), &first.object());
    first.lives = 0.0f;
    frames(2);
    EXPECT_EQ(ours.currentTarget.get(), &second.object());
}

TEST_F(UnitBehaviourTest, AFallenPartLeavesItsFractureCopyTurnedByItsYawExceptTheGate) {
    struct Case {
        const char* name;  // the part's name as it falls
        glm::vec3 euler;
        glm::vec3 copyEuler;
    };
    const Case cases[] = {{"Castle gate", {0, 30, 0}, {0, 0, 0}},
                          {"1", {0, 30, 0}, {0, 0, 0}},
                          {"Left wall", {10, 30, 5}, {0, 30, 0}}};  // only the turn about the vertical
    std::vector<kf::Object*> parts = scene().findWithTag("Enemy Castle");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        kf::Object& part = *parts[i];
        // Taken before the part is renamed: the copy is still expected under the part's earlier
        // name, while the turn it gets depends on the name at the moment of the fall.
        const std::string fracture = "Enemy " + part.name() + " fracture";
        part.setName(c.name);
        part.transform().setEulerAngles(c.euler);
        const glm::vec3 at = part.transform().position();
        const kf::ObjectRef standing(&part);
        part.get<Castle>()->lives = -5.0f;
        frames(1);
        EXPECT_FALSE(standing);
        kf::Object* copy = nullptr;
        for (kf::Object* o : scene().objects())
            if (o->name() == fracture && !o->destroyed()) copy = o;
        ASSERT_NE(copy, nullptr) << fracture;
        EXPECT_EQ(copy->transform().position(), at);
        const glm::quat expected = kf::eulerToQuat(c.copyEuler);
        // A quaternion and its negative are the same rotation, hence the absolute value. A copy
        // wrongly turned by 30 degrees would give cos 15°, about 0.966, and fail.
        EXPECT_NEAR(std::abs(glm::dot(copy->transform().rotation(), expected)), 1.0f, 1e-5f);
    }
}

TEST_F(UnitBehaviourTest, ACasterRaisesItsSkeletonsOverThreeSecondsThenRests) {
    Character& caster = standing("caster", {-30.0f, 0.0f, 0.0f});
    caster.skeletonAmount = 4;
    caster.newSkeletonsWaitTime = 6.0f;
    const double start = engine->clock().time();
    frames(1);  // it starts casting in this frame, before the frame's time passes
    std::vector<double> raised;
    bool stoodStill = true;
    std::size_t seen = 0;
    while (engine->clock().time() - start < 12.0) {
        frames(1);
        const double t = engine->clock().time() - start;
        // Casting fills the spans from 0 up to 3 s and from 9 up to 12 s, the ends excluded. The
        // small slack keeps a clock difference that rounds to just under 3 or 9 on the right side.
        const bool casting = t < 3.0 - 1e-9 || (t >= 9.0 - 1e-9 && t < 12.0);
        EXPECT_EQ(caster.wizardSpawns, casting) << t;
        if (caster.wizardSpawns) stoodStill = stoodStill && caster.agent->isStopped;
        EXPECT_EQ(caster.animators.front()->getBool("Spawning"), casting) << t;
        const std::vector<kf::Object*> skeletons = scene().findWithTag("Knight");
        // `seen` counts the skeletons already recorded. With one seen and a list of the caster and
        // two skeletons, only index 2 is new. This relies on new objects coming last in the list.
        for (std::size_t k = seen + 1; k < skeletons.size(); ++k) {  // the caster itself is the first
            raised.push_back(t);
            const glm::vec3 offset = skeletons[k]->transform().position() - caster.transform().position();
            EXPECT_GE(offset.x, 1.0f);
            EXPECT_LE(offset.x, 2.0f);
            EXPECT_LE(std::abs(offset.z), 0.5f);
            EXPECT_EQ(skeletons[k]->name(), "player skeleton");
        }
        // The size is raised to at least 1 before subtracting, since an empty list would otherwise
        // wrap the unsigned value round to a huge number.
        seen = std::max<std::size_t>(skeletons.size(), 1) - 1;
    }
    EXPECT_TRUE(stoodStill);
    // Four skeletons come half a second apart, the first half a second into the casting. The
    // second casting starts at 9 s: 3 s of casting plus the 6 s wait.
    const std::vector<double> expected{0.5, 1.0, 1.5, 2.0, 9.5, 10.0, 10.5, 11.0};
    ASSERT_EQ(raised.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(raised[i], expected[i], 1e-6) << i;
}

// A raised skeleton comes up out of the ground in a cloud of dust with a
// rattle of bones, and only then stands and fights.
TEST_F(UnitBehaviourTest, ARaisedSkeletonRisesFromTheGroundBeforeItFights) {
    Character& caster = standing("caster", {-30.0f, 0.0f, 0.0f});
    caster.skeletonAmount = 1;
    frames(1);
    kf::Object* skeleton = nullptr;
    for (int i = 0; i < 100 && !skeleton; ++i) {
        frames(1);
        skeleton = scene().find("player skeleton");
    }
    ASSERT_NE(skeleton, nullptr);
    const kf::Animator& animator = *skeleton->get<kf::Animator>();
    EXPECT_TRUE(animator.currentState().isName("Rise"));
    kf::Object* rising = skeleton->findChild("Rising");
    ASSERT_NE(rising, nullptr);
    EXPECT_TRUE(rising->get<kf::ParticleEffect>()->isPlaying());
    EXPECT_TRUE(rising->get<kf::AudioSource>()->isPlaying());
    EXPECT_EQ(rising->get<kf::AudioSource>()->clip()->name, "bones rising");
    simulate(1.0);
    EXPECT_TRUE(animator.currentState().isName("Idle"));
}

TEST_F(UnitBehaviourTest, ACasterWithAnEnemyInReachDoesNotCast) {
    Character& caster = standing("caster", {-30.0f, 0.0f, 0.0f});
    caster.skeletonAmount = 1;
    frames(1);
    const double start = engine->clock().time();
    // `until` counts from `start`, not from the call, so the three calls cover 0 to 5, 5 to 16 and
    // 16 to 22 s. One casting frame in a span is enough for true.
    auto castsDuring = [&](double until) {
        bool cast = false;
        while (engine->clock().time() - start < until) {
            frames(1);
            cast = cast || caster.wizardSpawns || caster.animators.front()->getBool("Spawning");
        }
        return cast;
    };
    EXPECT_TRUE(castsDuring(5.0));  // the first casting, then a rest until 9 s
    // An enemy within reach, out of both stopping distances, that the skeletons cannot fell.
    Character& enemy = standing("enemy", {-30.0f, 0.0f, 10.0f});
    enemy.lives = 1e6f;
    // Guards the premise: if the template's distance shrank to 10 or less, the enemy would no
    // longer be in reach and the next check would prove nothing.
    ASSERT_LT(10.0f, caster.minAttackDistance);
    EXPECT_FALSE(castsDuring(16.0));  // the checks at 9 and 15 s find it there
    // Set at about 16 s, so the enemy is gone well before the check at 21 s.
    enemy.lives = 0.0f;
    EXPECT_TRUE(castsDuring(22.0));  // the check at 21 s finds the way clear
}

}  // namespace
}  // namespace keepfall::test
