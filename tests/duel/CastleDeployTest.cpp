// Deploying in the duel: the client's request becomes a client-side unit on
// the master, the half rule, the gold cap and the gold a deploy needs, and
// every deploy request the master refuses.
#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/duel/support/DuelFixture.h"
#include "tests/platform/store/LogCapture.h"

namespace keepfall::duel::test {
namespace {

using ::testing::HasSubstr;
using kf::net::CallTarget;

constexpr int kSoldier = 0;  // 150 gold

class CastleDeploy : public DuelFixture {
protected:
    // Until both players' second gold tick (1 s and 6 s after the start): 200 gold each.
    void earnTwoTicks() { duel.frames(int(6.0 / TwoEngines::kStep) + 2); }

    CastleMultiplayer& clientsOwn() { return castleOf(duel.client, false); }
    CastleMultiplayer& mastersCopyOfClients() { return castleOf(duel.master, false); }
    std::size_t masterUnits() { return units(duel.master).size(); }
};

TEST_F(CastleDeploy, AClientsClickMakesAClientSideUnitOnTheMasterTurnedAQuarterFromItsCastle) {
    earnTwoTicks();
    ASSERT_EQ(clientsOwn().gold, 200.0f);
    const glm::vec3 ground{20.0f, 0.0f, 5.0f};
    clickWorld(duel.client, ground);
    ASSERT_TRUE(duel.stepUntil([&] { return masterUnits() == 1; }));

    Unit& unit = *units(duel.master).front();
    EXPECT_FALSE(unit.local);  // the client's side, as the master sees it
    // Made at the deploy point (its agent then stands it on the walkable ground).
    const glm::vec3 at = unit.transform().position();
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(ground.x, ground.z)), 0.01f);
    const glm::quat expected = kf::eulerToQuat({0, -90, 0}) * clientsOwn().transform().rotation();
    EXPECT_GT(std::abs(glm::dot(unit.transform().rotation(), expected)), 0.9999f);
    EXPECT_EQ(clientsOwn().gold, 50.0f);
    EXPECT_EQ(mastersCopyOfClients().clientGoldAccount(), 50.0f);

    // The client's copy takes the client's side from "SetLocalState".
    ASSERT_TRUE(duel.stepUntil([&] {
        const Unit* copy = copyOn(duel.client, unit);
        return copy && copy->object().tag() == clientsOwn().clientUnit;
    }));
    EXPECT_TRUE(copyOn(duel.client, unit)->local);
}

TEST_F(CastleDeploy, EachCastleDeploysOnlyOnItsOwnHalfPastTheMiddleStrip) {
    const struct {
        bool mastersCastle;  // the master's castle stands at negative x
        float x;
        bool allowed;
        int warning;  // the entry of wrongSideWarnings shown on refusal
    } cases[] = {{true, -2.0f, true, -1}, {true, -1.99f, false, 1}, {false, 2.0f, true, -1}, {false, 1.99f, false, 0}};
    for (const auto& c : cases) {
        EngineSide& side = c.mastersCastle ? duel.master : duel.client;
        CastleMultiplayer& castle = castleOf(side, c.mastersCastle);
        ASSERT_EQ(castle.transform().position().x < 0.0f, c.mastersCastle);
        EXPECT_EQ(castle.CanSpawn(c.x), c.allowed) << c.x;
        const GameUI& hud = ui(side);
        for (int w = 0; w < 2; ++w) EXPECT_EQ(shown(hud.wrongSideWarnings[std::size_t(w)]), w == c.warning) << c.x;
        duel.frames(55);  // the warning shows for 1 s
        for (const kf::ObjectRef& warning : hud.wrongSideWarnings) EXPECT_FALSE(shown(warning));
    }
}

TEST_F(CastleDeploy, TheMasterAppliesTheHalfRuleToTheClientsRequests) {
    earnTwoTicks();
    kf::NetworkView& view = viewOf(clientsOwn());
    view.rpc("ClientSpawn", CallTarget::MasterClient, {glm::vec3(1.99f, 0.25f, 0.0f), std::int32_t(kSoldier)});
    duel.frames(10);
    EXPECT_EQ(masterUnits(), 0u);
    view.rpc("ClientSpawn", CallTarget::MasterClient, {glm::vec3(2.0f, 0.25f, 0.0f), std::int32_t(kSoldier)});
    ASSERT_TRUE(duel.stepUntil([&] { return masterUnits() == 1; }));
    EXPECT_FALSE(units(duel.master).front()->local);
}

TEST_F(CastleDeploy, GoldStopsAtItsCapAndADeployNeedsItsFullPrice) {
    CastleMultiplayer& own = castleOf(duel.master, true);
    own.goldAmount = 5.0f;
    own.gold = own.maxGold - 1.0f;
    own.AddGold();
    EXPECT_EQ(own.gold, own.maxGold);
    own.AddGold();
    EXPECT_EQ(own.gold, own.maxGold);

    const float price = float(own.troops[kSoldier].troopCosts);
    own.gold = price - 0.01f;
    clickWorld(duel.master, {-20.0f, 0.0f, 0.0f});
    EXPECT_TRUE(shown(ui(duel.master).goldWarning));
    EXPECT_EQ(masterUnits(), 0u);
    own.gold = price;
    clickWorld(duel.master, {-20.0f, 0.0f, 0.0f});
    EXPECT_EQ(masterUnits(), 1u);
    EXPECT_TRUE(units(duel.master).front()->local);
    EXPECT_EQ(own.gold, 0.0f);
    duel.frames(101);
    EXPECT_FALSE(shown(ui(duel.master).goldWarning));
}

TEST_F(CastleDeploy, UnitButtonsAreGreyUntilTheirPriceIsEarned) {
    const CastleMultiplayer& own = castleOf(duel.client, false);
    ASSERT_EQ(own.troops.size(), 8u);
    earnTwoTicks();
    for (const Troop& troop : own.troops) {
        const auto* image = troop.button->get<kf::ui::Image>();
        EXPECT_EQ(image->colour, own.gold >= float(troop.troopCosts) ? glm::vec4(1.0f) : glm::vec4(0.7f, 0.7f, 0.7f, 1.0f))
            << troop.troopCosts;
    }
    // The caption carries the template's own figures (whole values here, so the general format shows no point).
    const Unit* soldier = own.troops[kSoldier].deployableTroops->root().getInChildren<Unit>();
    ASSERT_NE(soldier, nullptr);
    ASSERT_EQ(soldier->damage, std::floor(soldier->damage));
    EXPECT_EQ(textOf(own.troops[kSoldier].button),
              "Price: " + std::to_string(own.troops[kSoldier].troopCosts) + "\n Damage: " +
                  std::to_string(int(soldier->damage)) + "\n Health: " + std::to_string(int(soldier->health)));
}

TEST_F(CastleDeploy, TheMasterRefusesEveryDeployRequestItCannotTrust) {
    earnTwoTicks();  // 200 gold earned: one soldier
    kf::test::LogCapture log;
    kf::NetworkView& view = viewOf(clientsOwn());
    const struct {
        glm::vec3 point;
        std::int32_t type;
        const char* reason;
    } refused[] = {
        {{20, 0.25f, 0}, -1, "not one of the 8 types"},           // the skeleton is not the client's to ask for
        {{20, 0.25f, 0}, 8, "not one of the 8 types"},
        {{20, 0.25f, 500}, kSoldier, "not over the battle ground"},  // far off the field
        {{20, 30.0f, 0}, kSoldier, "not over the battle ground"},    // high above it
        {{-20, 0.25f, 0}, kSoldier, "not on the client's half"},
    };
    for (const auto& r : refused) view.rpc("ClientSpawn", CallTarget::MasterClient, {r.point, r.type});
    duel.frames(10);
    EXPECT_EQ(masterUnits(), 0u);
    for (const auto& r : refused) EXPECT_THAT(log.text(), HasSubstr(r.reason));

    // Faster than the client's gold: with 200 earned, the second soldier runs
    // into the one tick of grace the account allows, the third is not paid for.
    for (int i = 0; i < 3; ++i)
        view.rpc("ClientSpawn", CallTarget::MasterClient, {glm::vec3(20, 0.25f, float(i)), std::int32_t(kSoldier)});
    duel.frames(10);
    EXPECT_EQ(masterUnits(), 2u);
    EXPECT_THAT(log.text(), HasSubstr("a unit of 150 gold, with -100 gold earned and not yet spent"));

    // A point that is not finite cannot cross the wire; the master refuses it all the same.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<kf::net::WireValue> args{glm::vec3(nan, 0.0f, 0.0f), std::int32_t(kSoldier)};
    viewOf(mastersCopyOfClients()).deliver("ClientSpawn", args, {2, idOf(mastersCopyOfClients().object())});
    EXPECT_THAT(log.text(), HasSubstr("the point is not finite"));
    EXPECT_EQ(masterUnits(), 2u);
}

TEST_F(CastleDeploy, ARequestOnACastleItIsNotMeantForIsIgnored) {
    earnTwoTicks();
    kf::test::LogCapture log;
    // Through the master's own castle, not the master's copy of the client's.
    viewOf(castleOf(duel.client, true)).rpc("ClientSpawn", CallTarget::MasterClient,
                                            {glm::vec3(20, 0.25f, 0), std::int32_t(kSoldier)});
    viewOf(castleOf(duel.client, true)).rpc("EndBattleClient", CallTarget::Others,
                                            {60.0f, false, std::int32_t(0), std::int32_t(9)});
    duel.frames(10);
    EXPECT_EQ(masterUnits(), 0u);
    EXPECT_FALSE(castleOf(duel.master, true).battleEnded);
    EXPECT_THAT(log.text(), HasSubstr("\"ClientSpawn\" ignored"));
    EXPECT_THAT(log.text(), HasSubstr("\"EndBattleClient\" ignored"));
}

}  // namespace
}  // namespace keepfall::duel::test
