// REMATCH on the result panel: both press it and a new battle starts in the same
// room with the same roles and fresh castles; one presses and the other leaves,
// and the button says so and goes dark; the master alone starts a rematch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/duel/DuelMenuScene.h"
#include "duel/DuelRematch.h"
#include "duel/InitializeGame.h"
#include "platform/ui/Button.h"
#include "tests/duel/support/DuelFixture.h"
#include "tests/duel/support/MenuInput.h"
#include "tests/platform/store/LogCapture.h"

namespace keepfall::duel::test {
namespace {

using ::testing::HasSubstr;

class Rematch : public DuelFixture {
protected:
    static DuelRematch& rematchOf(const EngineSide& side) { return *side.scene().findObjectOfType<DuelRematch>(); }
    static std::string caption(const EngineSide& side) { return rematchOf(side).caption->text; }
    static bool buttonLit(const EngineSide& side) { return rematchOf(side).button->isInteractable(); }
    static bool resultUp(const EngineSide& side) { return shown(ui(side).battleResultPanel); }
    // The client's castle falls: the master wins; the result is up on both.
    void endTheBattle() {
        for (CastlePart& part : castleOf(duel.master, false).castleParts) part.strength = 0.0f;
        ASSERT_TRUE(duel.stepUntil([&] { return resultUp(duel.master) && resultUp(duel.client); }));
        duel.frames(int(0.7 / TwoEngines::kStep));  // the panel's buttons take presses after their first moment
    }
};

TEST_F(Rematch, BothPressingStartsANewBattleInTheSameRoomWithTheSameRolesAndFreshCastles) {
    const std::string room = duel.master.client().roomName();
    CastleMultiplayer* oldOwn[] = {&castleOf(duel.master, true), &castleOf(duel.client, false)};
    endTheBattle();
    EXPECT_EQ(caption(duel.master), DuelRematch::kCaption);

    clickElement(duel.client, DuelRematch::kButton);
    ASSERT_TRUE(duel.stepUntil([&] { return caption(duel.master) == DuelRematch::kOpponentReady; }));
    EXPECT_EQ(caption(duel.client), DuelRematch::kWaiting);
    EXPECT_TRUE(duel.master.client().inRoom());  // still seated, inside the window

    clickElement(duel.master, DuelRematch::kButton);
    int frames = 0;
    const auto battleAgain = [&](const EngineSide& side) {
        const InitializeGame* game = side.scene().findObjectOfType<InitializeGame>();
        return game && game->started() && initialised(side) && !castleOf(side, true).battleEnded;
    };
    ASSERT_TRUE(duel.stepUntil([&] {
        ++frames;
        return battleAgain(duel.master) && battleAgain(duel.client);
    }));
    EXPECT_LE(frames * TwoEngines::kStep, 3.0) << "from the second press to the new battle";

    EXPECT_EQ(duel.master.client().roomName(), room);
    EXPECT_TRUE(duel.master.client().isMasterClient());
    EXPECT_FALSE(duel.client.client().isMasterClient());
    EngineSide* sides[] = {&duel.master, &duel.client};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "master" : "client");
        EngineSide& side = *sides[i];
        EXPECT_NE(DuelShared::of(*side.engine).localCastle(), oldOwn[i]);
        EXPECT_EQ(castles(side).size(), 2u);
        for (bool masters : {true, false}) {
            const CastleMultiplayer& castle = castleOf(side, masters);
            EXPECT_FALSE(castle.battleEnded);
            for (const CastlePart& part : castle.castleParts) {
                EXPECT_FALSE(part.destroyed);
                EXPECT_GT(part.strength, 0.0f);
            }
        }
        EXPECT_FALSE(resultUp(side));
        EXPECT_FALSE(DuelShared::of(*side.engine).result.has_value());
        EXPECT_TRUE(units(side).empty());
    }
    // The new battle plays on to its own end, and the room is left after it as usual.
    for (CastlePart& part : castleOf(duel.master, true).castleParts) part.strength = 0.0f;
    ASSERT_TRUE(duel.stepUntil([&] { return resultUp(duel.master) && resultUp(duel.client); }));
    EXPECT_EQ(textOf(ui(duel.client).battleResultTitle), "VICTORY");
    ASSERT_TRUE(duel.stepUntil([&] { return !duel.master.client().inRoom() && !duel.client.client().inRoom(); },
                               kFramesToLeaveAfterResult));
}

TEST_F(Rematch, OnePressesAndTheOtherLeavesTheButtonSaysSoAndGoesDark) {
    endTheBattle();
    clickElement(duel.client, DuelRematch::kButton);
    duel.frames(5);
    ASSERT_EQ(caption(duel.client), DuelRematch::kWaiting);
    clickElement(duel.master, "Battle result menu");
    ASSERT_TRUE(duel.stepUntil([&] { return caption(duel.client) == DuelRematch::kOpponentLeft; }));
    EXPECT_FALSE(buttonLit(duel.client));
    EXPECT_TRUE(resultUp(duel.client));  // the result stays up
    ASSERT_TRUE(duel.stepUntil([&] { return duel.master.started(kDuelMenuScene); }));
    duel.frames(20);
    EXPECT_EQ(duel.client.engine->activeSceneName(), kDuelBattleScene);
    EXPECT_FALSE(duel.client.client().inRoom());
}

TEST_F(Rematch, NobodyPressingLeavesTheRoomWhenTheWindowRunsOutAndTheButtonGoesDark) {
    endTheBattle();
    duel.frames(int((DuelRematch::kWindowSeconds - 1.0f) / TwoEngines::kStep));
    EXPECT_TRUE(duel.master.client().inRoom());
    EXPECT_TRUE(buttonLit(duel.master));
    ASSERT_TRUE(duel.stepUntil([&] { return !duel.master.client().inRoom() && !duel.client.client().inRoom(); }));
    duel.frames(2);
    for (EngineSide* side : {&duel.master, &duel.client}) {
        EXPECT_FALSE(buttonLit(*side));
        EXPECT_TRUE(resultUp(*side));
    }
    // A press after the window does nothing.
    clickElement(duel.client, DuelRematch::kButton);
    duel.frames(5);
    EXPECT_EQ(caption(duel.client), DuelRematch::kOpponentLeft);
}

// The client asks through its own castle; the master decides. Nothing the client
// sends another way starts a rematch or counts as the master's press.
TEST_F(Rematch, OnlyTheMasterStartsARematchAndOnlyTheClientsCastleCarriesItsPress) {
    endTheBattle();
    kf::test::LogCapture log;
    const kf::NetworkView& controller = *rematchOf(duel.client).object().get<kf::NetworkView>();
    controller.rpc("StartRematch", kf::net::CallTarget::Others);
    viewOf(castleOf(duel.client, true)).rpc("RequestRematch", kf::net::CallTarget::MasterClient);
    duel.frames(20);
    EXPECT_THAT(log.text(), HasSubstr("\"StartRematch\" ignored"));
    EXPECT_THAT(log.text(), HasSubstr("\"RequestRematch\" ignored: it comes through the client's castle"));
    EXPECT_EQ(caption(duel.master), DuelRematch::kCaption);  // the client's own press has not come

    viewOf(castleOf(duel.client, false)).rpc("RequestRematch", kf::net::CallTarget::MasterClient);
    viewOf(castleOf(duel.client, false)).rpc("RequestRematch", kf::net::CallTarget::MasterClient);
    duel.frames(20);
    EXPECT_EQ(caption(duel.master), DuelRematch::kOpponentReady);
    EXPECT_THAT(log.text(), HasSubstr("\"RequestRematch\" again"));
    EXPECT_TRUE(castleOf(duel.master, true).battleEnded);  // no rematch without the master's press
}

}  // namespace
}  // namespace keepfall::duel::test
