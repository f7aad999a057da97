// The duel interface as a player sees it: every element on screen and the
// controls clear of each other at 1280x720 and 1920x1080, the pop-ups hidden
// when the battle scene starts, the unit buttons' prices, dimming and stats,
// the gold against its cap, and true figures from the battle's first frame.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/duel/DuelSides.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "tests/duel/support/DuelFixture.h"
#include "tests/duel/support/DuelInput.h"

namespace keepfall::duel::test {
namespace {

using DuelHud = DuelFixture;

std::string wholeText(float v) { return std::to_string(int(v)); }

constexpr const char* kDimmed = "dimmed";
constexpr const char* kBright = "bright";

// The object must carry a RectTransform: the result of the lookup is used without a check.
kf::ui::Rect rectOf(const kf::Object& o) { return o.get<kf::ui::RectTransform>()->screenRect(); }

// True only if the two overlap on both axes. The comparisons are strict, so controls that merely
// touch are clear of each other: spans 0 to 10 and 10 to 20 fail at 10 < 10.
bool overlap(const kf::ui::Rect& a, const kf::ui::Rect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST_F(DuelHud, EveryControlIsOnScreenAndClearOfTheOthersAtBothScreenSizes) {
    const GameUI& hud = ui(duel.client);
    std::vector<std::pair<std::string, const kf::Object*>> controls;
    for (const Troop& troop : castleOf(duel.client, false).troops) controls.push_back({"unit " + troop.button->name(), troop.button.get()});
    // These are looked up by their names in the scene, as GameUI is not used to reach them here. A
    // renamed object gives null, which the loop below reports under the name listed.
    for (const char* name : {"Left castle strength", "Right castle strength", "Gold box"})
        controls.push_back({name, duel.client.scene().find(name)});
    controls.push_back({"bomb", hud.bombButton.get()});
    controls.push_back({"selection", &hud.selectionButton->object()});
    controls.push_back({"kill list", hud.killList.get()});
    // Only the client's screen is resized. The controls are gathered once and outlive the change,
    // but their rectangles must be read again for each size.
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
        duel.client.engine->screen().width = size.x;
        duel.client.engine->screen().height = size.y;
        duel.frame();  // the unit row lays its buttons out for this size
        // Starts at the origin and is as large as the screen, so at the first size it spans 0 to
        // 1280 across and 0 to 720 up.
        const kf::ui::Rect screen{{0.0f, 0.0f}, glm::vec2(size)};
        for (std::size_t i = 0; i < controls.size(); ++i) {
            ASSERT_NE(controls[i].second, nullptr) << controls[i].first;
            const kf::ui::Rect r = rectOf(*controls[i].second);
            EXPECT_TRUE(screen.contains(r.min) && screen.contains(r.max())) << controls[i].first << " at " << size.x;
            // Starting after i compares each pair once and keeps a control from being compared
            // with itself.
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(r, rectOf(*controls[j].second)))
                    << controls[i].first << " and " << controls[j].first << " at " << size.x;
        }
        // Pop-ups must fit the screen but are not compared with the controls or with each other,
        // so one may cover what lies beneath it.
        for (const kf::ObjectRef& popUp : {hud.battleResultPanel, hud.goldWarning, hud.selectionModeLabel}) {
            const kf::ui::Rect r = rectOf(*popUp.get());
            EXPECT_TRUE(screen.contains(r.min) && screen.contains(r.max())) << popUp->name() << " at " << size.x;
        }
    }
}

TEST_F(DuelHud, PopUpsAreHiddenWhenTheBattleSceneStarts) {
    const GameUI& hud = ui(duel.master);
    for (const kf::ObjectRef& popUp : {hud.goldWarning, hud.battleResultPanel, hud.selectionModeLabel, hud.bombRange,
                                       hud.wrongSideWarnings[0], hud.wrongSideWarnings[1]})
        EXPECT_FALSE(shown(popUp)) << popUp->name();
    // Without this the test would also pass if the whole interface were hidden.
    EXPECT_TRUE(shown(hud.gamePanel));
}


std::string priceOf(const Troop& troop) {
    return troop.button->findDescendant("Price tag")->getInChildren<kf::ui::Text>()->text;
}
std::string tintOf(const Troop& troop) {
    const glm::vec4 c = troop.button->get<kf::ui::Image>()->colour;
    return c == glm::vec4(1.0f) ? kBright : c == glm::vec4(0.7f, 0.7f, 0.7f, 1.0f) ? kDimmed : "other";
}

// Every price in sight from the start, each button dimmed while the gold is
// short of it, on both players, as the gold comes in and is spent.
TEST_F(DuelHud, ButtonsShowTheirPricesAndAreDimmedWhileTheGoldFallsShort) {
    for (EngineSide* side : {&duel.master, &duel.client}) {
        const CastleMultiplayer& own = castleOf(*side, side == &duel.master);
        ASSERT_EQ(own.gold, 0.0f);
        for (const Troop& troop : own.troops) {
            EXPECT_EQ(priceOf(troop), std::to_string(troop.troopCosts));
            EXPECT_TRUE(shown(troop.button->findDescendant("Price tag")));
            EXPECT_EQ(tintOf(troop), kDimmed) << troop.buttonImage;
        }
    }
    duel.frames(int(6.1 / TwoEngines::kStep));  // two income ticks: 200
    for (EngineSide* side : {&duel.master, &duel.client}) {
        const CastleMultiplayer& own = castleOf(*side, side == &duel.master);
        ASSERT_EQ(own.gold, 200.0f);
        for (const Troop& troop : own.troops)
            EXPECT_EQ(tintOf(troop), troop.troopCosts <= 200 ? kBright : kDimmed) << troop.buttonImage;
    }
    // The client deploys a soldier (150): 50 left, and the soldier is out of reach again.
    const CastleMultiplayer& clients = castleOf(duel.client, false);
    clickWorld(duel.client, {30.0f, 0.0f, 0.0f});
    EXPECT_EQ(clients.gold, 50.0f);
    for (const Troop& troop : clients.troops) EXPECT_EQ(tintOf(troop), kDimmed) << troop.buttonImage;
    EXPECT_EQ(tintOf(castleOf(duel.master, true).troops[0]), kBright);
}

// A press on a button the gold does not cover chooses the type (to deploy once
// the gold is there) and says why a deploy fails now; a deploy is refused.
TEST_F(DuelHud, AButtonTheGoldDoesNotCoverWarnsAndItsDeployIsRefused) {
    DuelInput in{duel};
    duel.frames(int(1.1 / TwoEngines::kStep));  // 100 gold
    CastleMultiplayer& clients = castleOf(duel.client, false);
    const GameUI& hud = ui(duel.client);
    in.click(duel.client, clients.troops[7].button->name());  // the wizard, 350
    EXPECT_EQ(clients.selectedUnit, 7);
    EXPECT_TRUE(shown(hud.goldWarning));
    EXPECT_EQ(textOf(hud.goldWarning), "Not enough gold!");
    duel.frames(int(2.1 / TwoEngines::kStep));
    EXPECT_FALSE(shown(hud.goldWarning));
    clickWorld(duel.client, {30.0f, 0.0f, 0.0f});
    EXPECT_TRUE(shown(hud.goldWarning));
    duel.frames(10);
    EXPECT_TRUE(units(duel.master).empty());
    EXPECT_EQ(clients.gold, 100.0f);
}

TEST_F(DuelHud, TheStatsShowWhileThePointerIsOverAButton) {
    DuelInput in{duel};
    const Troop& soldier = castleOf(duel.master, true).troops[0];
    kf::Object* stats = soldier.button->findChild("Stats");
    ASSERT_NE(stats, nullptr);
    EXPECT_FALSE(shown(stats));
    in.pointAt(duel.master, DuelInput::centreOf(duel.master, soldier.button->name()));
    EXPECT_TRUE(shown(stats));
    EXPECT_EQ(textOf(stats), "Price: 150\n Damage: 21\n Health: 180");
    in.pointAt(duel.master, {640.0f, 360.0f});
    EXPECT_FALSE(shown(stats));
}

// The bar and its text measure the same thing: the gold against the cap.
TEST_F(DuelHud, TheGoldBarAndItsTextBothShowTheGoldAgainstTheCap) {
    for (EngineSide* side : {&duel.master, &duel.client}) {
        CastleMultiplayer& own = castleOf(*side, side == &duel.master);
        ASSERT_EQ(own.maxGold, 2000.0f);
        for (const float gold : {0.0f, 500.0f, 2000.0f}) {
            own.gold = gold;
            duel.frame();
            EXPECT_EQ(ui(*side).goldText->text, wholeText(gold) + " / 2000");
            EXPECT_FLOAT_EQ(ui(*side).goldBar->fillAmount(), gold / 2000.0f);
        }
    }
}

// From the scene's first frame, through "StartGame" and until the client's
// first figures from the master: never a 0, both castles at their strength
// and the gold at its true 0 of 2000, on both players.
class DuelHudFromTheFirstFrame : public DuelFixture {
protected:
    void SetUp() override { meetWithCastles(); }
};

TEST_F(DuelHudFromTheFirstFrame, TheStrengthsAndGoldAreTrueFromTheFirstFrame) {
    const float full = castleOf(duel.master, true).TotalStrength();
    ASSERT_GT(full, 0.0f);
    const auto check = [&](const EngineSide& side, const std::string& when) {
        const GameUI* hud = side.scene().findObjectOfType<GameUI>();
        ASSERT_NE(hud, nullptr) << when;
        EXPECT_EQ(hud->leftCastleStrengthText->text, wholeText(full)) << when;
        EXPECT_EQ(hud->rightCastleStrengthText->text, wholeText(full)) << when;
        EXPECT_FLOAT_EQ(hud->leftCastleStrengthBar->fillAmount(), 1.0f) << when;
        EXPECT_FLOAT_EQ(hud->rightCastleStrengthBar->fillAmount(), 1.0f) << when;
        EXPECT_EQ(hud->goldText->text, "0 / 2000") << when;
        const bool isMaster = &side == &duel.master;
        EXPECT_EQ(hud->leftCastleStrengthBar->colour, seenOn(side, isMaster)) << when;
    };
    ASSERT_TRUE(duel.loadScene(kDuelBattleScene));
    check(duel.master, "first frame");
    check(duel.client, "first frame");
    // Until half a second after "StartGame", when the client has had its first figures; the gold has not ticked yet.
    for (int frame = 0; frame < 60; ++frame) {
        duel.frame();
        check(duel.master, "frame " + std::to_string(frame));
        check(duel.client, "frame " + std::to_string(frame));
    }
    EXPECT_TRUE(initialised(duel.master) && initialised(duel.client));
    EXPECT_GT(castleOf(duel.client, true).masterCastleStrengthStart, 0.0f);  // the master's figures came
}

}  // namespace
}  // namespace keepfall::duel::test
