// Archers and their arrows: the launch force from the aim's distance and
// height, arrows that stick in the other side's units, vanish on the ground
// and are gone after 5 seconds, and hurt no one.
#include <cmath>

#include "battle/Arrow.h"
#include "battle/Character.h"
#include "battle/archer.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

class ArcherTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        loadQuiet();
        frames(1);
        startBattle();
    }
    kf::Object& standing(const std::string& templateName, const glm::vec3& at) {
        kf::Object& unit = spawn(templateName, at);
        unit.get<kf::NavAgent>()->setEnabled(false);
        return unit;
    }
    kf::Object* findArrow() {
        for (kf::Object* o : scene().objects())
            if (o->name() == "arrow" && !o->destroyed()) return o;
        return nullptr;
    }
    // Steps until an arrow is in flight (at most `seconds`); the frame it appears in is the last.
    kf::Object* awaitArrow(double seconds) {
        for (int i = 0; i < int(seconds / kStep) && !findArrow(); ++i) frames(1);
        return findArrow();
    }
    // An arrow of the Knight side let fly by hand from a point, without gravity.
    Arrow& loose(const glm::vec3& from, const glm::vec3& velocity, kf::Object& owner, bool gravity = false) {
        kf::Object& o = scene().instantiate(*engine->templates().find("arrow"), from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Arrow& arrow = *o.get<Arrow>();
        arrow.arrowOwner = &owner;
        auto* body = o.get<kf::Rigidbody>();
        body->useGravity = gravity;
        body->velocity = velocity;
        return arrow;
    }
};

TEST_F(ArcherTest, TheLaunchForceFollowsTheAimsDistanceAndHeightInTheShootersAxes) {
    struct Case {
        const char* name;
        glm::vec3 towards;  // horizontal direction to the target
        glm::vec3 worldForce;
    };
    const float across = std::sqrt(96.0f);  // with 2 up, the target is 10 away
    const Case cases[] = {{"facing +z", {0, 0, 1}, {0.0f, 210.0f, 550.0f}}, {"facing +x", {1, 0, 0}, {550.0f, 210.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const glm::vec3 at{-20.0f, 0.0f, -5.0f};
        kf::Object& shooter = standing("archer", at);
        kf::Object& target = standing("enemy", at + c.towards * across + glm::vec3(0.0f, 2.0f, 0.0f));
        target.get<Character>()->lives = 1e6f;
        kf::Object* arrow = awaitArrow(3.0);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(shooter.get<Character>()->currentTarget.get(), &target);
        EXPECT_NEAR(shooter.get<archer>()->shootingForce, 10.0f, 1e-4f);
        const glm::vec3 force = arrow->get<kf::Rigidbody>()->pendingForce();
        EXPECT_NEAR(glm::distance(force, c.worldForce), 0.0f, 0.01f) << force.x << " " << force.y << " " << force.z;
        EXPECT_FALSE(shooter.get<archer>()->addArrowForce);
    }
}

TEST_F(ArcherTest, AnArcherWithNothingInReachDrawsNoArrow) {
    kf::Object& shooter = standing("archer", {-20.0f, 0.0f, -5.0f});
    standing("enemy", {10.0f, 0.0f, -5.0f});  // 30 away: out of reach
    EXPECT_EQ(awaitArrow(3.0), nullptr);
    EXPECT_FALSE(shooter.get<Character>()->attacking());
}

TEST_F(ArcherTest, AnArrowFliesThroughItsOwnSideAndCastlesAndSticksInTheFirstEnemy) {
    kf::Object& owner = standing("archer", {-46.0f, 0.0f, -20.0f});
    kf::Object& friendly = standing("militia", {-44.0f, 0.0f, 0.0f});
    kf::Object& enemy = standing("enemy", {-40.0f, 0.0f, 0.0f});
    kf::Object& behind = standing("enemy", {-37.0f, 0.0f, 0.0f});
    const float lives = enemy.get<Character>()->lives;
    // Through the gate of the player's castle, then our unit, then the enemy.
    Arrow& arrow = loose({-50.0f, 1.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, owner);
    const kf::ObjectRef flying(&arrow.object());
    for (int i = 0; i < 100 && !arrow.stuck(); ++i) frames(1);
    ASSERT_TRUE(arrow.stuck());
    EXPECT_EQ(arrow.archerTag, "Knight");
    EXPECT_EQ(arrow.transform().parent(), &enemy);
    EXPECT_NE(arrow.transform().parent(), &friendly);
    EXPECT_NE(arrow.transform().parent(), &behind);
    EXPECT_EQ(arrow.rb->velocity, glm::vec3(0.0f));
    EXPECT_TRUE(arrow.rb->isKinematic);
    EXPECT_EQ(enemy.get<Character>()->lives, lives);  // arrows hurt no one

    // It moves with the unit it is stuck in.
    const glm::vec3 offset = arrow.transform().position() - enemy.transform().position();
    enemy.transform().setPosition(enemy.transform().position() + glm::vec3(0.0f, 0.0f, 3.0f));
    frames(2);
    EXPECT_NEAR(glm::distance(arrow.transform().position() - enemy.transform().position(), offset), 0.0f, 1e-4f);

    // And it is gone 5 s after it started.
    simulate(5.0);
    EXPECT_FALSE(flying);
}

TEST_F(ArcherTest, AnArrowVanishesOnTheGroundAndLivesNoMoreThanFiveSeconds) {
    kf::Object& owner = standing("archer", {-30.0f, 0.0f, -20.0f});
    const kf::ObjectRef falling(&loose({-20.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, owner, true).object());
    simulate(1.5);  // it reaches the ground well within
    EXPECT_FALSE(falling);

    // One that never meets anything is gone after its 5 seconds all the same.
    const kf::ObjectRef astray(&loose({-20.0f, 30.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, owner).object());
    simulate(4.9);
    EXPECT_TRUE(astray);
    simulate(0.2);
    EXPECT_FALSE(astray);
}

}  // namespace
}  // namespace keepfall::test
