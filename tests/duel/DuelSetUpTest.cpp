// A duel from the castles' creation to the battle: sides, tags, cameras,
// flags, the send rates and the start banner.
#include <gtest/gtest.h>

#include "content/duel/DuelSides.h"

#include "duel/InitializeGame.h"
#include "platform/render/MeshRenderer.h"
#include "tests/duel/support/DuelFixture.h"

namespace keepfall::duel::test {
namespace {

using DuelSetUp = DuelFixture;

// Runs the same checks on both engines, so each of the two castles is examined twice, once per
// screen. The local castle's master flag and mastersCastle() must agree with the side being looked
// at, while the tags depend only on whose castle it is and therefore read the same on both
// screens.
TEST_F(DuelSetUp, EachPlayerKnowsItsRoleItsOwnCastleAndTheSideTags) {
    for (EngineSide* side : {&duel.master, &duel.client}) {
        const bool isMaster = side == &duel.master;
        CastleMultiplayer& own = *DuelShared::of(*side->engine).localCastle();
        EXPECT_TRUE(own.ownedLocally());
        EXPECT_EQ(own.master, isMaster);
        EXPECT_EQ(own.mastersCastle(), isMaster);
        for (bool mastersCastle : {true, false}) {
            const CastleMultiplayer& castle = castleOf(*side, mastersCastle);
            const std::string& tag = mastersCastle ? castle.masterClientCastle : castle.clientCastle;
            for (const CastlePart& part : castle.castleParts) {
                // Stops here on an unset part, because the next line goes through the reference.
                ASSERT_TRUE(part.castlePart) << part.partName;
                EXPECT_EQ(part.castlePart->tag(), tag);
            }
        }
    }
}

// The main camera has to hang below the local castle's object, which tells the two castles'
// cameras apart. The left and right check then compares screen x, where the smaller value is
// further left, so it holds on both screens although the players look from opposite sides.
TEST_F(DuelSetUp, OnlyThePlayersOwnCastleCameraIsOn) {
    for (EngineSide* side : {&duel.master, &duel.client}) {
        const kf::Camera* camera = kf::Camera::main(side->scene());
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->transform().isDescendantOf(DuelShared::of(*side->engine).localCastle()->object()));
        // This player's castle is on the left of its view, the opponent's on the right.
        const float own = camera->worldToScreenPoint(castleOf(*side, side == &duel.master).transform().position()).x;
        const float other = camera->worldToScreenPoint(castleOf(*side, side != &duel.master).transform().position()).x;
        EXPECT_LT(own, other);
    }
}

using DuelSideSetUp = ForSideChoices<DuelSetUp>;
INSTANTIATE_TEST_SUITE_P(SideColours, DuelSideSetUp, ::testing::ValuesIn(kSideChoices), nameOf);

// The master's half red (the second colour of the pair each player chose), the client's blue, on both screens.
TEST_P(DuelSideSetUp, FlagsOnTheMastersHalfTurnRedAndOnTheClientsBlueOnBoth) {
    for (EngineSide* side : {&duel.master, &duel.client}) {
        const float masterX = castleOf(*side, true).transform().position().x;
        for (kf::Object* flag : side->scene().findWithTag("Flag")) {
            // Two equal signs of x mean the same half: with the master's castle at negative x, a
            // flag at x = -10 gives true == true and is the master's, while one at x = 10 gives
            // false == true and is the client's.
            const bool mastersHalf = (flag->transform().position().x < 0) == (masterX < 0);
            const glm::vec4 expected = seenOn(*side, mastersHalf);
            EXPECT_EQ(flag->get<kf::MeshRenderer>()->material().colour, expected);
        }
        // Without this count the loop above would pass on a scene that has no flags.
        EXPECT_EQ(side->scene().findWithTag("Flag").size(), 4u);
    }
}

// Each client holds its own rates, so both are read.
TEST_F(DuelSetUp, TheMatchRunsAtThirtyMessagesAndThreeStreamPacketsASecond) {
    for (EngineSide* side : {&duel.master, &duel.client}) {
        EXPECT_EQ(side->client().sendRate(), 30);
        EXPECT_EQ(side->client().streamRate(), 3);
    }
}

TEST_F(DuelSetUp, TheBannerShowsBothNamesThenGoes) {
    auto* game = duel.master.scene().findObjectOfType<InitializeGame>();
    ASSERT_NE(game, nullptr);
    // Guards the indexing below: each name is written in two text elements.
    ASSERT_EQ(game->localPlayerName.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(game->localPlayerName[i]->text, "Ann");
        EXPECT_EQ(game->enemyPlayerName[i]->text, "Bob");
    }
    auto* clients = duel.client.scene().findObjectOfType<InitializeGame>();
    EXPECT_EQ(clients->localPlayerName[0]->text, "Bob");
    EXPECT_EQ(clients->enemyPlayerName[0]->text, "Ann");
    EXPECT_TRUE(shown(game->startUI));
    // At the fixture's step of 0.02 s, 151 frames come to 3.02 s.
    duel.frames(151);
    EXPECT_FALSE(shown(game->startUI));
}

}  // namespace
}  // namespace keepfall::duel::test
