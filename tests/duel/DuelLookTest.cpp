// What each player's screen draws of the two sides, from the renderer's draw
// list and the interface: one colour rule on both screens (the master's side
// in the second colour of the pair that screen's player chose, red by
// default, the client's in the first, blue), for units, unit buttons and
// strength bars, with the same choice on both screens and with different
// ones; and the castles still drawn behind the result.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/battle/BattleTuning.h"
#include "content/duel/DuelSides.h"
#include "platform/desktop/DrawList.h"
#include "platform/desktop/ProceduralArt.h"
#include "tests/duel/support/DuelFixture.h"

namespace keepfall::duel::test {
namespace {

constexpr int kTypes = 8;

class DuelLook : public DuelFixture {
protected:
    static bool isSideColour(const EngineSide& screen, const glm::vec4& c) {
        return c == seenOn(screen, true) || c == seenOn(screen, false);
    }

    static std::vector<kf::MeshInstance> drawn(const EngineSide& side) {
        kf::DrawList list;
        list.build(side.scene(), {});
        std::vector<kf::MeshInstance> all;
        for (const kf::Batch* batch : list.ordered()) all.insert(all.end(), batch->instances.begin(), batch->instances.end());
        return all;
    }
    static glm::vec3 at(const kf::MeshInstance& m) { return glm::vec3(m.model[3]); }
    static float across(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }
};

using DuelSideLook = ForSideChoices<DuelLook>;
INSTANTIATE_TEST_SUITE_P(SideColours, DuelSideLook, ::testing::ValuesIn(kSideChoices), nameOf);

// Each side deploys every type and a skeleton, apart from each other; on both
// screens every side-coloured piece drawn at a unit is its side's colour, and
// each unit shows it on at least its disc and one more piece.
TEST_P(DuelSideLook, EveryUnitIsDrawnInItsSidesColourOnBothScreens) {
    struct Placed {
        kf::net::NetworkId id;
        bool mastersSide;
    };
    std::vector<Placed> placed;
    for (const bool mastersSide : {true, false})
        for (int type = -1; type < kTypes; ++type) {
            const glm::vec3 at{mastersSide ? -30.0f : 30.0f, 0.25f, -28.0f + 7.0f * float(type + 1)};
            placed.push_back({idOf(spawnUnit(mastersSide, type, at).object()), mastersSide});
        }
    ASSERT_TRUE(duel.stepUntil([&] { return units(duel.client).size() == placed.size(); }));
    duel.frames(5);  // the sides reach the client's copies
    for (EngineSide* side : {&duel.master, &duel.client}) {
        SCOPED_TRACE(side == &duel.master ? "master's screen" : "client's screen");
        const std::vector<kf::MeshInstance> all = drawn(*side);
        for (const Placed& p : placed) {
            const kf::Object* unit = side->network().find(p.id);
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(unit->tag(), p.mastersSide ? sides::kMasterUnit : sides::kClientUnit);
            const glm::vec3 here = unit->transform().position();
            int marked = 0;
            for (const kf::MeshInstance& m : all) {
                if (across(at(m), here) > 2.5f || !isSideColour(*side, m.colour)) continue;
                EXPECT_EQ(m.colour, seenOn(*side, p.mastersSide)) << unit->name() << " at " << here.z;
                ++marked;
            }
            EXPECT_GE(marked, 2) << unit->name();
        }
    }
}

// The buttons show this player's side: the master's pictures in the second
// colour of its pair ("swordsman red" by default), the client's blue, each a
// picture the desktop paints; the own castle's bar (left) in the own side's
// colour, the other's in the other.
TEST_P(DuelSideLook, ButtonsAndStrengthBarsFollowTheSameRuleOnBothScreens) {
    for (EngineSide* side : {&duel.master, &duel.client}) {
        SCOPED_TRACE(side == &duel.master ? "master's screen" : "client's screen");
        const bool isMaster = side == &duel.master;
        const SidePalette palette = paletteOn(*side);
        const CastleMultiplayer& own = castleOf(*side, isMaster);
        ASSERT_EQ(own.troops.size(), std::size_t(kTypes));
        for (const Troop& troop : own.troops) {
            const std::string& picture = troop.button->get<kf::ui::Image>()->sprite;
            EXPECT_EQ(picture, troop.buttonImage + (isMaster ? palette.secondPictures : palette.firstPictures));
            EXPECT_TRUE(kf::paintSprite(picture)) << picture;
        }
        EXPECT_EQ(ui(*side).leftCastleStrengthBar->colour, seenOn(*side, isMaster));
        EXPECT_EQ(ui(*side).rightCastleStrengthBar->colour, seenOn(*side, !isMaster));
        EXPECT_NE(seenOn(*side, true), seenOn(*side, false));
    }
}

// With the same choice, the default, the two screens agree exactly: the
// master's side in the campaign's enemy red, the client's in its player blue.
TEST_F(DuelLook, WithTheDefaultColoursBothScreensShowTheMastersSideRedAndTheClientsBlue) {
    const tuning::Battle& b = tuning::battle();
    for (EngineSide* side : {&duel.master, &duel.client}) {
        SCOPED_TRACE(side == &duel.master ? "master's screen" : "client's screen");
        const bool isMaster = side == &duel.master;
        EXPECT_EQ(castleOf(*side, true).masterClientColor, b.enemySideColour);
        EXPECT_EQ(castleOf(*side, true).clientColor, b.playerSideColour);
        EXPECT_EQ(ui(*side).leftCastleStrengthBar->colour, isMaster ? b.enemySideColour : b.playerSideColour);
        for (const Troop& troop : castleOf(*side, isMaster).troops)
            EXPECT_EQ(troop.button->get<kf::ui::Image>()->sprite, troop.buttonImage + (isMaster ? " red" : " blue"));
    }
}

// Every pair the settings offer has its unit pictures in both its colours.
TEST_F(DuelLook, EveryPairOfSideColoursHasItsUnitPicturesPainted) {
    const CastleMultiplayer& castle = castleOf(duel.master, true);
    for (const SidePalette& palette : sidePaletteValues().choices)
        for (const std::string* suffix : {&palette.firstPictures, &palette.secondPictures})
            for (const Troop& troop : castle.troops) EXPECT_TRUE(kf::paintSprite(troop.buttonImage + *suffix)) << palette.name;
}

// The client's castle falls part by part as units bring it down; behind the
// result, once both castles have left with the room, both players still see
// the master's castle whole and the client's in ruins.
TEST_F(DuelLook, TheWinnersCastleStaysDrawnAndTheFallenOneShowsItsRuinsAtTheResult) {
    const auto drawnNear = [](const EngineSide& side, float castleX) {
        int n = 0;
        for (const kf::MeshInstance& m : drawn(side)) n += std::abs(at(m).x - castleX) < 10.0f;
        return n;
    };
    const float winnerX = castleOf(duel.master, true).transform().position().x;
    const int before = drawnNear(duel.master, winnerX);
    ASSERT_GT(before, 7);
    EXPECT_EQ(drawnNear(duel.client, winnerX), before);
    CastleMultiplayer& falling = castleOf(duel.master, false);
    const int parts = int(falling.castleParts.size());
    for (CastlePart& part : falling.castleParts) falling.AttackCastle(*part.castlePart.get(), 1e6f);
    ASSERT_TRUE(duel.stepUntil([&] { return castles(duel.master).empty() && castles(duel.client).empty(); },
                                kFramesToLeaveAfterResult));
    duel.frames(2);
    for (EngineSide* side : {&duel.master, &duel.client}) {
        SCOPED_TRACE(side == &duel.master ? "master's screen" : "client's screen");
        EXPECT_TRUE(shown(ui(*side).battleResultPanel));
        EXPECT_EQ(drawnNear(*side, winnerX), before);
        int ruins = 0;
        for (const kf::Object* o : side->scene().objects()) ruins += o->name().ends_with("fracture") && !o->destroyed();
        EXPECT_EQ(ruins, parts);
        EXPECT_GT(drawnNear(*side, -winnerX), 0);
    }
}

}  // namespace
}  // namespace keepfall::duel::test
