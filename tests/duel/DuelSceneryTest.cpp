// The duel's field in the campaign's look, as each player's screen draws it:
// the same country around the field on both screens, and each castle's roofs
// and banner in its side's colour on both, whatever colours each player chose.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "content/duel/DuelScenery.h"
#include "content/duel/DuelSides.h"
#include "platform/desktop/DrawList.h"
#include "platform/render/MeshRenderer.h"
#include "tests/duel/support/DuelFixture.h"

namespace keepfall::duel::test {
namespace {

// What is drawn off the field (130 by 64), in a comparable order.
using Drawn = std::tuple<std::uint32_t, std::vector<float>>;

std::vector<Drawn> drawnAround(const kf::Scene& scene) {
    kf::DrawList list;
    list.build(scene, {});
    std::vector<Drawn> all;
    for (const kf::Batch* batch : list.ordered())
        for (const kf::MeshInstance& m : batch->instances) {
            const glm::vec3 at(m.model[3]);
            if (std::abs(at.x) < 66.0f && std::abs(at.z) < 33.0f) continue;
            std::vector<float> values(&m.model[0][0], &m.model[0][0] + 16);
            values.insert(values.end(), {m.colour.r, m.colour.g, m.colour.b, m.colour.a});
            all.emplace_back(batch->key.packed(), values);
        }
    std::sort(all.begin(), all.end());
    return all;
}

using DuelScenery = DuelFixture;

// Both screens draw the same pieces in the same places and colours beyond
// the field, on every side of it: each player looks across from the other
// long edge, and both see country behind the other castle.
TEST_F(DuelScenery, BothScreensDrawTheSameCountryAllAroundTheField) {
    const std::vector<Drawn> master = drawnAround(duel.master.scene());
    EXPECT_EQ(master, drawnAround(duel.client.scene()));
    int beyond[4] = {};  // -z, +z, -x, +x
    for (const auto& [key, values] : master) {
        const float x = values[12], z = values[14];
        if (z < -36.0f) ++beyond[0];
        if (z > 36.0f) ++beyond[1];
        if (x < -70.0f) ++beyond[2];
        if (x > 70.0f) ++beyond[3];
    }
    for (int side = 0; side < 4; ++side) EXPECT_GE(beyond[side], 10) << "side " << side;
}

using DuelSideScenery = ForSideChoices<DuelScenery>;
INSTANTIATE_TEST_SUITE_P(SideColours, DuelSideScenery, ::testing::ValuesIn(kSideChoices), nameOf);

// Each castle's roofs and banner take its side's colour on both screens (the
// one template serves both castles), as do the flags on its half.
TEST_P(DuelSideScenery, EachCastlesRoofsAndBannerAreInItsSidesColourOnBothScreens) {
    for (EngineSide* side : {&duel.master, &duel.client}) {
        SCOPED_TRACE(side == &duel.master ? "master's screen" : "client's screen");
        for (const bool mastersCastle : {true, false}) {
            const glm::vec4 colour = seenOn(*side, mastersCastle);
            const kf::Object& castle = castleOf(*side, mastersCastle).object();
            std::set<std::string> painted;
            side->scene().forEachWithTag("Castle side colour", [&](kf::Object& piece) {
                if (!piece.transform().isDescendantOf(castle)) return;
                EXPECT_EQ(piece.get<kf::MeshRenderer>()->material().colour, colour) << piece.name();
                painted.insert(piece.name());
            });
            EXPECT_EQ(painted, (std::set<std::string>{"Tower roof", "Banner"}));
        }
    }
}

// A room's name picks the country: any name gives the same on every machine,
// and names differ in what they show (all five kinds among a few rooms).
TEST(DuelScenerySeed, ARoomsNameGivesItsCountryAndNamesDiffer) {
    EXPECT_EQ(scenerySeed("Ann's room"), scenerySeed("Ann's room"));
    std::set<std::uint32_t> kinds;
    for (const char* room : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"})
        kinds.insert(scenerySeed(room) % 5);
    EXPECT_EQ(kinds.size(), 5u);
}

}  // namespace
}  // namespace keepfall::duel::test
