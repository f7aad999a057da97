// The way out of a duel battle: the back key's panel, which leaves the battle
// running, and surrender behind its question, from the panel on a desktop and
// from the touch controls' button.
#include <gtest/gtest.h>

#include "duel/DuelLeavePanel.h"
#include "tests/duel/support/DuelFixture.h"
#include "tests/duel/support/DuelInput.h"

namespace keepfall::duel::test {
namespace {

constexpr const char* kBattle = "Duel Battle";
constexpr const char* kMenu = "Start Menu";

class DuelLeave : public DuelFixture {
protected:
    explicit DuelLeave(bool touch = false) : DuelFixture(touch) {}
    void SetUp() override {
        DuelFixture::SetUp();
        duel.frames(151);  // past the start banner
    }
    bool panelShown(const EngineSide& side) const { return shown(side.scene().find("Leave panel")); }
    bool questionShown(const EngineSide& side) const { return shown(side.scene().find("Surrender question")); }
    // Still in the battle it was in: the scene, the room and no result.
    bool battleGoesOn(const EngineSide& side) const {
        return side.started(kBattle) && side.client().inRoom() && !castleOf(side, &side == &duel.master).battleEnded;
    }
    void surrenderWithYes(bool masterGivesUp) {
        EngineSide& quitter = masterGivesUp ? duel.master : duel.client;
        EngineSide& other = masterGivesUp ? duel.client : duel.master;
        in.pressKey(quitter, kf::Key::Escape);
        in.click(quitter, "Leave panel surrender");
        in.click(quitter, "Surrender question yes");
        ASSERT_TRUE(duel.stepUntil([&] { return quitter.started(kMenu); }));
        EXPECT_FALSE(castleOf(other, !masterGivesUp).battleEnded);  // no result for either: the match broke off
        ASSERT_TRUE(duel.stepUntil([&] { return other.started(kMenu); }));
        EXPECT_FALSE(quitter.client().inRoom());
        EXPECT_FALSE(other.client().inRoom());
    }

    DuelInput in{duel};
};

TEST_F(DuelLeave, TheBackKeyOpensThePanelWhileTheBattleGoesOnAndClosesIt) {
    for (EngineSide* side : {&duel.master, &duel.client}) {
        EXPECT_FALSE(panelShown(*side));
        in.pressKey(*side, kf::Key::Escape);
        ASSERT_TRUE(panelShown(*side));
        EXPECT_EQ(textOf(side->scene().find("Leave panel note")), "The battle goes on while this is open.");
        EXPECT_EQ(textOf(side->scene().find("Resume button")), "Resume");
        EXPECT_EQ(textOf(side->scene().find("Leave panel surrender")), "Surrender");
        // Nothing stops: the clock, the gold and the battle's time run on.
        const CastleMultiplayer& own = castleOf(*side, side == &duel.master);
        const float time = own.battleDuration, gold = own.gold;
        duel.frames(300);
        EXPECT_EQ(side->engine->timeScale(), 1.0f);
        EXPECT_NEAR(own.battleDuration - time, 6.0f, 0.05f);
        EXPECT_GT(own.gold, gold);
        EXPECT_TRUE(panelShown(*side));
        in.pressKey(*side, kf::Key::Escape);
        EXPECT_FALSE(panelShown(*side));
        in.pressKey(*side, kf::Key::Escape);
        in.click(*side, "Resume button");
        EXPECT_FALSE(panelShown(*side));
        EXPECT_TRUE(battleGoesOn(*side));
    }
    // A click on the panel is the panel's: it deploys nothing beneath it.
    castleOf(duel.master, true).gold = 1000.0f;
    in.pressKey(duel.master, kf::Key::Escape);
    in.click(duel.master, "Leave panel note");
    duel.frames(5);
    EXPECT_TRUE(units(duel.master).empty());
}

// No, or the back key at the question, answers it and leaves the battle as it was.
TEST_F(DuelLeave, SurrenderAsksAndNoOrTheBackKeyResumesTheBattle) {
    for (EngineSide* side : {&duel.master, &duel.client}) {
        for (const bool backKey : {false, true}) {
            SCOPED_TRACE(std::string(side == &duel.master ? "master" : "client") + (backKey ? ", back key" : ", No"));
            in.pressKey(*side, kf::Key::Escape);
            in.click(*side, "Leave panel surrender");
            ASSERT_TRUE(questionShown(*side));
            EXPECT_FALSE(panelShown(*side));
            EXPECT_EQ(textOf(side->scene().find("Surrender question question")), "Surrender this battle?");
            EXPECT_EQ(textOf(side->scene().find("Surrender question yes")), "Yes");
            EXPECT_EQ(textOf(side->scene().find("Surrender question no")), "No");
            if (backKey) in.pressKey(*side, kf::Key::Escape);
            else in.click(*side, "Surrender question no");
            EXPECT_FALSE(questionShown(*side));
            EXPECT_FALSE(panelShown(*side));
            duel.frames(50);
            EXPECT_TRUE(battleGoesOn(duel.master));
            EXPECT_TRUE(battleGoesOn(duel.client));
        }
    }
}

// Yes leaves for the duel menu; the menu leaves the abandoned room, and the
// opponent's match breaks off: it is back in the duel menu too.
TEST_F(DuelLeave, YesEndsTheBattleForASurrenderingMasterAndTheClientReturnsToTheMenu) { surrenderWithYes(true); }
TEST_F(DuelLeave, YesEndsTheBattleForASurrenderingClientAndTheMasterReturnsToTheMenu) { surrenderWithYes(false); }

TEST_F(DuelLeave, TheResultClosesThePanelAndTheQuestion) {
    in.pressKey(duel.master, kf::Key::Escape);
    in.pressKey(duel.client, kf::Key::Escape);
    in.click(duel.client, "Leave panel surrender");
    ASSERT_TRUE(panelShown(duel.master) && questionShown(duel.client));
    for (CastlePart& part : castleOf(duel.master, false).castleParts) part.strength = 0.0f;
    ASSERT_TRUE(duel.stepUntil([&] { return shown(ui(duel.client).battleResultPanel); }));
    duel.frames(1);
    for (EngineSide* side : {&duel.master, &duel.client}) {
        EXPECT_FALSE(panelShown(*side));
        EXPECT_FALSE(questionShown(*side));
        in.pressKey(*side, kf::Key::Escape);  // nothing left to leave
        EXPECT_FALSE(panelShown(*side));
        EXPECT_TRUE(side->started(kBattle));
    }
}

class DuelTouchLeave : public DuelLeave {
protected:
    DuelTouchLeave() : DuelLeave(true) {}
};

// The touch controls' surrender asks the same question (its yes: tests/duel/DuelTouchTest.cpp).
TEST_F(DuelTouchLeave, TheSurrenderButtonAsksFirstAndNoKeepsTheBattle) {
    in.click(duel.client, "Surrender button");
    ASSERT_TRUE(questionShown(duel.client));
    duel.frames(50);
    EXPECT_TRUE(battleGoesOn(duel.client));
    in.click(duel.client, "Surrender question no");
    EXPECT_FALSE(questionShown(duel.client));
    duel.frames(50);
    EXPECT_TRUE(battleGoesOn(duel.client));
    EXPECT_TRUE(battleGoesOn(duel.master));
}

TEST_F(DuelTouchLeave, TheBackKeyOpensTheSamePanel) {
    in.pressKey(duel.master, kf::Key::Escape);
    EXPECT_TRUE(panelShown(duel.master));
}

}  // namespace
}  // namespace keepfall::duel::test
