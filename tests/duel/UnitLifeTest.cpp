// A duel unit's death, reported once; the wizard's raising, with skeletons
// made by the master alone; and networked effects that the master takes away
// from both players once their time is up.
#include <string>

#include <gtest/gtest.h>

#include "battle/UnitAnimators.h"
#include "content/duel/DuelSides.h"
#include "duel/MultiplayerDelete.h"
#include "tests/duel/UnitFixture.h"

namespace keepfall::duel::test {
namespace {

class UnitLife : public UnitFixture {
protected:
    static std::size_t named(const EngineSide& side, const std::string& name) {
        std::size_t n = 0;
        for (const kf::Object* o : side.scene().objects())
            if (o->name() == name && !o->destroyed()) ++n;
        return n;
    }
    static std::vector<Unit*> skeletons(const EngineSide& side) {
        std::vector<Unit*> out;
        for (Unit* u : units(side))
            if (u->unitType == "Skeleton") out.push_back(u);
        return out;
    }
    static bool spawning(const Unit& unit) { return UnitAnimators::first(unit.anims, "Spawning"); }
};

TEST_F(UnitLife, AUnitDiesAtExactlyZeroAndIsReportedOnceEvenWhenABombAlsoReachesIt) {
    const struct {
        const char* name;
        float health;
        bool bombed;   // the master's bomb reaches it before its own update sees its health
        bool noParts;  // every part of its side's castle is gone
        int kills;
    } cases[] = {
        {"just above 0 lives on", 0.001f, false, false, 0},
        {"exactly 0 dies", 0.0f, false, false, 1},
        {"at 0 and bombed in the same frame", 0.0f, true, false, 1},
        {"with no part of its castle left: taken away, no kill", 0.0f, false, true, 0},
    };
    CastleMultiplayer& masters = castleOf(duel.master, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& unit = standing(false, kSoldier, {20.0f, 0.0f, 0.0f});
        duel.frames(2);
        if (c.noParts) {
            for (CastlePart& part : castleOf(duel.master, false).castleParts)
                if (kf::Object* o = part.castlePart.get()) duel.master.scene().destroy(*o);
            duel.frame();
        }
        const int killsBefore = masters.masterKills;
        const std::size_t deathsBefore = named(duel.master, "Duel Death");
        unit.health = c.health;
        if (c.bombed) masters.SpawnBomb(unit.transform().position(), sides::kClientUnit);
        duel.frame();
        EXPECT_EQ(masters.masterKills - killsBefore, c.kills);
        EXPECT_EQ(named(duel.master, "Duel Death") - deathsBefore, std::size_t(c.kills));
        const bool dies = c.health <= 0.0f;
        EXPECT_TRUE(duel.stepUntil([&] { return units(duel.master).size() == (dies ? 0u : 1u); }));
        EXPECT_TRUE(duel.stepUntil([&] { return units(duel.client).size() == (dies ? 0u : 1u); }));
        if (!dies) clearUnits();
    }
}

TEST_F(UnitLife, AWizardOfFourRaisesOneEveryHalfSecondForTwoSecondsAndOnlyTheMasterMakesThem) {
    for (const bool mastersSide : {true, false}) {
        SCOPED_TRACE(mastersSide ? "master side" : "client side");
        Unit& wizard = standing(mastersSide, kWizard, {mastersSide ? -30.0f : 30.0f, 0.0f, 10.0f});
        wizard.skeletonCount = 4;
        wizard.skeletonDelay = 10.0f;  // one raising in view
        // It starts raising in its start hook, before its first frame's time
        // passes: 0.5 s later is the end of frame 24, and 3 s the end of frame 149.
        std::vector<int> raisedAt;
        for (int frame = 0; frame < 200; ++frame) {
            duel.frame();
            while (raisedAt.size() < skeletons(duel.master).size()) raisedAt.push_back(frame);
            EXPECT_EQ(spawning(wizard), frame < 149) << frame;
        }
        ASSERT_EQ(raisedAt.size(), 4u);
        for (std::size_t i = 0; i < raisedAt.size(); ++i) EXPECT_EQ(raisedAt[i], 24 + 25 * int(i)) << i;

        ASSERT_TRUE(duel.stepUntil([&] { return skeletons(duel.client).size() == 4; }));
        for (const Unit* skeleton : skeletons(duel.master)) EXPECT_EQ(skeleton->local, wizard.local);
        for (const Unit* skeleton : skeletons(duel.client)) {
            EXPECT_FALSE(skeleton->object().get<kf::NetworkView>()->isMine());
            EXPECT_EQ(skeleton->masterSide(), mastersSide);
        }
        clearUnits();
    }
}

TEST_F(UnitLife, AWizardThatIsAttackingSendsNoRaisingCallAndTriesAgainAfterItsDelay) {
    Unit& wizard = standing(true, kWizard, {-30.0f, 0.0f, 10.0f});
    Unit& enemy = standing(false, kSoldier, {-29.0f, 0.0f, 10.0f});
    wizard.skeletonDelay = 3.5f;
    wizard.health = enemy.health = 1e6f;
    enemy.damage = 0.0f;  // it only keeps the wizard fighting
    duel.frames(50 * 8);  // the raising at its start, before it fought, and two turns of its loop
    EXPECT_TRUE(attacking(wizard));
    EXPECT_EQ(skeletons(duel.master).size(), std::size_t(wizard.skeletonCount));

    enemy.health = 0.0f;  // nothing left to fight: the turn at 10.5 s raises again
    duel.frames(50 * 2);
    EXPECT_EQ(skeletons(duel.master).size(), std::size_t(wizard.skeletonCount));
    duel.frames(50 * 3);
    EXPECT_EQ(skeletons(duel.master).size(), std::size_t(2 * wizard.skeletonCount));
}

TEST_F(UnitLife, AnEffectGoesFromBothPlayersWhenTheMastersLifetimeForItIsUp) {
    spawnUnit(true, kSoldier, {-20.0f, 0.25f, 0.0f});  // with its spawn effect
    const std::string effect = "Duel Spawn Effect";
    ASSERT_TRUE(duel.stepUntil([&] { return named(duel.client, effect) == 1; }));
    const float lifetime = duel.master.scene().find(effect.c_str())->get<MultiplayerDelete>()->lifetime;
    // The client's copy would be due long before: it waits for the master's removal all the same.
    duel.client.scene().find(effect.c_str())->get<MultiplayerDelete>()->lifetime = 0.1f;
    const int frames = int(lifetime / TwoEngines::kStep);
    duel.frames(frames - 5);
    EXPECT_EQ(named(duel.master, effect), 1u);
    EXPECT_EQ(named(duel.client, effect), 1u);
    EXPECT_TRUE(duel.stepUntil([&] { return named(duel.master, effect) == 0 && named(duel.client, effect) == 0; }, 15));
}

}  // namespace
}  // namespace keepfall::duel::test
