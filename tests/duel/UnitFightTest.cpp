// A duel unit on the master: whom it chases, move orders, and the siege of a
// castle part, through the same frames a battle runs.
#include <vector>

#include <gtest/gtest.h>

#include "content/duel/DuelSides.h"
#include "tests/duel/UnitFixture.h"

namespace keepfall::duel::test {
namespace {

class UnitFight : public UnitFixture {};

TEST_F(UnitFight, AnEnemyAtTheReachIsChasedOneJustBeyondIsLeftForTheCastleAndTiesGoToTheFirst) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> enemies;  // in the order they are made
        int chased;                      // index into enemies; -1: the unit goes for the castle
    };
    // A soldier reaches 12.
    const Case cases[] = {
        {"exactly at the reach", {{12.0f, 0.0f, 0.0f}}, 0},
        {"just beyond it", {{12.01f, 0.0f, 0.0f}}, -1},
        {"two at one distance", {{0.0f, 0.0f, 7.0f}, {-7.0f, 0.0f, 0.0f}}, 0},
        {"the nearer one, made later", {{0.0f, 0.0f, 7.0f}, {0.0f, 0.0f, -6.0f}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& me = standing(true, kSoldier, {0.0f, 0.0f, 0.0f});
        std::vector<kf::Object*> enemies;
        for (const glm::vec3& at : c.enemies) enemies.push_back(&standing(false, kSoldier, at).object());
        duel.frames(2);  // the first frame may only choose a castle part
        const kf::NavAgent& agent = *me.object().get<kf::NavAgent>();
        if (c.chased >= 0) {
            EXPECT_EQ(me.findTarget(), enemies[std::size_t(c.chased)]);
            EXPECT_EQ(agent.destination(), enemies[std::size_t(c.chased)]->transform().position());
        } else {
            EXPECT_EQ(me.findTarget(), nullptr);
            kf::Object* part = nearestTagged(duel.master, sides::kClientCastle, me.transform().position());
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(me.enemyCastle.get(), part);
            EXPECT_EQ(agent.destination(), part->transform().position());
        }
        clearUnits();
    }
}

TEST_F(UnitFight, AMoveOrderEndsWithinTwoPointOneAndGivesBackTheStoppingDistance) {
    struct Case {
        const char* name;
        int type;
        float ownStopping;
    };
    // A spearman stops at 2 of its own: stopped where it stood, it must still set off.
    const Case cases[] = {{"soldier", kSoldier, 1.6f}, {"spearman held where it stood", kSpearman, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& unit = spawnUnit(true, c.type, {-20.0f, 0.25f, 0.0f});
        duel.frames(2);
        kf::NavAgent& agent = *unit.object().get<kf::NavAgent>();
        ASSERT_EQ(unit.defaultStoppingDistance, c.ownStopping);
        agent.isStopped = true;
        const glm::vec3 point{-12.0f, 0.0f, 6.0f};
        unit.MoveToClick(point);
        float before = glm::distance(unit.transform().position(), point);
        bool arrived = false;
        for (int i = 0; i < 500 && !arrived; ++i) {
            before = glm::distance(unit.transform().position(), point);
            duel.frame();
            arrived = unit.clickedPosition == glm::vec3(0.0f);
            if (!arrived) {
                ASSERT_EQ(agent.stoppingDistance, 2.0f);
                ASSERT_GE(before, 2.1f);
            }
        }
        ASSERT_TRUE(arrived);
        EXPECT_LT(before, 2.1f);  // where it stood when its update found the order done
        EXPECT_EQ(agent.stoppingDistance, c.ownStopping);
        clearUnits();
    }
}

TEST_F(UnitFight, UnderAMoveOrderAUnitDealsNoDamageButIsStillHurtAndDies) {
    Unit& walker = standing(true, kSoldier, {0.0f, 0.0f, 0.0f});
    Unit& enemy = standing(false, kSoldier, {1.0f, 0.0f, 0.0f});
    duel.frames(2);
    ASSERT_TRUE(attacking(walker));
    walker.MoveToClick({30.0f, 0.0f, 0.0f});  // never reached: its agent is off
    const float enemyHealth = enemy.health, walkerHealth = walker.health;
    duel.frames(50);
    EXPECT_EQ(enemy.health, enemyHealth);
    EXPECT_LT(walker.health, walkerHealth);
    EXPECT_FALSE(attacking(walker));
    EXPECT_TRUE(attacking(enemy));

    walker.health = 0.0f;
    duel.frame();
    EXPECT_EQ(castleOf(duel.master, true).clientKills, 1);  // a master-side unit fell
    EXPECT_TRUE(duel.stepUntil([&] { return units(duel.master).size() == 1 && units(duel.client).size() == 1; }));
}

TEST_F(UnitFight, ASiegerStandsAttackingAndTakesTheNearestRemainingPartOnTheNextFrameWithoutMoving) {
    CastleMultiplayer& clients = castleOf(duel.master, false);
    Unit& unit = spawnUnit(true, kSoldier, {36.0f, 0.25f, 1.0f});
    ASSERT_TRUE(duel.stepUntil([&] { return attacking(unit); }));
    duel.frames(50);  // it brakes to a halt where it stands
    const kf::NavAgent& agent = *unit.object().get<kf::NavAgent>();
    EXPECT_TRUE(agent.isStopped);
    kf::Object* part = unit.enemyCastle.get();
    ASSERT_NE(part, nullptr);
    EXPECT_LT(glm::distance(part->transform().position(), unit.transform().position()), unit.castleStoppingDistance);
    CastlePart* record = nullptr;
    for (CastlePart& p : clients.castleParts)
        if (p.castlePart.get() == part) record = &p;
    ASSERT_NE(record, nullptr);
    const float strength = record->strength;
    duel.frame();
    EXPECT_FLOAT_EQ(record->strength, strength - unit.damage * float(TwoEngines::kStep));

    record->strength = 0.0f;  // its next hit brings the part down, gone at the frame's end
    duel.frame();
    ASSERT_FALSE(unit.enemyCastle);
    const glm::vec3 standing = unit.transform().position();
    duel.frame();
    EXPECT_EQ(unit.enemyCastle.get(), nearestTagged(duel.master, sides::kClientCastle, standing));
    EXPECT_EQ(unit.transform().position(), standing);
    EXPECT_TRUE(attacking(unit));
}

}  // namespace
}  // namespace keepfall::duel::test
