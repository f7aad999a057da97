// The match controller: "StartGame" from the master 0.7 s after its battle
// scene starts, castles that arrive after it, and a battle scene entered
// without the room service.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "duel/InitializeGame.h"
#include "tests/duel/support/DuelFixture.h"
#include "tests/platform/store/LogCapture.h"

namespace keepfall::duel::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class MatchStart : public DuelFixture {
protected:
    void SetUp() override {}
    static bool anyInitialised(const EngineSide& side) {
        for (const CastleMultiplayer* c : castles(side))
            if (c->gameUI) return true;
        return false;
    }
};

TEST_F(MatchStart, TheMasterStartsTheMatchForBothSevenTenthsOfASecondIntoItsBattleScene) {
    meetWithCastles();
    kf::test::LogCapture log;
    duel.master.client().setSceneSync(true);
    duel.client.client().setSceneSync(true);
    duel.master.client().loadScene(kDuelBattleScene);
    ASSERT_TRUE(duel.stepUntil([&] { return duel.master.started(kDuelBattleScene); }));
    // The frame the scene started in is the first of its 0.7 s.
    const std::uint64_t started = duel.master.engine->clock().frameCount;
    ASSERT_TRUE(duel.stepUntil([&] { return anyInitialised(duel.master); }));
    const std::uint64_t frames = duel.master.engine->clock().frameCount - started;
    EXPECT_GE(frames, 34u);
    EXPECT_LE(frames, 36u);
    ASSERT_TRUE(duel.stepUntil([&] { return initialised(duel.client); }));
    duel.frames(100);
    // The client's controller waited too, and sent nothing.
    EXPECT_THAT(log.text(), Not(HasSubstr("\"StartGame\" again")));
}

TEST_F(MatchStart, ACastleThatArrivesAfterTheStartIsInitialisedAsItComes) {
    ASSERT_TRUE(duel.meet());
    createCastle(duel.master, true);
    ASSERT_TRUE(duel.loadScene(kDuelBattleScene));
    ASSERT_TRUE(duel.stepUntil([&] { return anyInitialised(duel.master) && anyInitialised(duel.client); }));
    createCastle(duel.client, false);
    ASSERT_TRUE(duel.stepUntil([&] { return initialised(duel.master) && initialised(duel.client); }));
    const CastleMultiplayer& late = castleOf(duel.client, false);
    EXPECT_EQ(late.troops.front().button->name(), "0");
    // The master counts it from its arrival: its start strength is its whole strength.
    const CastleMultiplayer& mastersOwn = castleOf(duel.master, true);
    EXPECT_EQ(mastersOwn.clientCastleStrengthStart, castleOf(duel.master, false).TotalStrength());
    EXPECT_GT(mastersOwn.clientCastleStrengthStart, 0.0f);
    duel.frames(int(1.0 / TwoEngines::kStep) + 2);
    EXPECT_GT(late.gold, 0.0f);  // its gold timer runs
}

TEST_F(MatchStart, WithoutTheRoomServiceTheBattleSceneSendsThePlayerToTheMenu) {
    kf::test::LogCapture log;
    ASSERT_TRUE(duel.master.engine->loadSceneNow(kDuelBattleScene));
    duel.master.engine->frame(TwoEngines::kStep);
    EXPECT_EQ(duel.master.engine->activeSceneName(), "Start Menu");
    EXPECT_EQ(duel.master.client().sendRate(), kf::net::ClientOptions{}.sendRate);
}

}  // namespace
}  // namespace keepfall::duel::test
