// The selection controls a duel player sees, by input kind: with a mouse the
// selection button alone (the right button sends, Space leaves); on a touch
// screen the selection button with its tap switch beside it, whose caption
// says what a tap in selection mode does, and the deploy switch.
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/duel/support/DuelFixture.h"

namespace keepfall::duel::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char* const kSelectionButton = "Selection button";
const char* const kTapSwitch = "Switch selection mode button";
const char* const kDeploySwitch = "Deploy units button";

struct InputKind {
    const char* name;
    bool touch;
    std::set<std::string> shown;  // of the three mode controls
    const char* hintNames;        // the way to send, in the selection-mode reminder
    const char* hintNever;
};

void PrintTo(const InputKind& kind, std::ostream* os) { *os << kind.name; }

const InputKind kKinds[] = {
    {"desktop", false, {kSelectionButton}, "right click", "Tap"},
    {"touch", true, {kSelectionButton, kTapSwitch, kDeploySwitch}, "Tap: move", "right click"},
};

class DuelSelectionControls : public DuelFixture, public ::testing::WithParamInterface<InputKind> {
protected:
    DuelSelectionControls() : DuelFixture(GetParam().touch) {}
    // Past the start banner, which hides the touch buttons.
    void SetUp() override {
        DuelFixture::SetUp();
        duel.frames(151);
    }
    bool active(const char* name) {
        const kf::Object* o = duel.master.scene().find(name);
        return o && o->activeInHierarchy() && o->get<kf::ui::Button>();
    }
    void press(const char* name) {
        duel.master.scene().find(name)->get<kf::ui::Button>()->click();
        duel.frame();
    }
    std::string caption(const char* name) { return textOf(kf::ObjectRef(duel.master.scene().find(name))); }
    CastleMultiplayer& own() { return castleOf(duel.master, true); }
};

TEST_P(DuelSelectionControls, EachInputKindShowsItsOwnControlsAndTheSelectionButtonWorksOnBoth) {
    const InputKind& kind = GetParam();
    for (const char* name : {kSelectionButton, kTapSwitch, kDeploySwitch})
        EXPECT_EQ(active(name), kind.shown.count(name) == 1) << name;
    EXPECT_EQ(caption(kSelectionButton), "Select units");
    const std::string hint = textOf(ui(duel.master).selectionModeLabel);
    EXPECT_THAT(hint, HasSubstr(kind.hintNames));
    EXPECT_THAT(hint, Not(HasSubstr(kind.hintNever)));

    press(kSelectionButton);
    EXPECT_TRUE(own().selectionMode);
    EXPECT_EQ(ui(duel.master).selectionButton->colour, glm::vec4(1, 0, 0, 1));
    press(kSelectionButton);
    EXPECT_FALSE(own().selectionMode);
    EXPECT_EQ(ui(duel.master).selectionButton->colour, glm::vec4(1.0f));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DuelSelectionControls, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

class TouchSelectionControls : public DuelFixture {
protected:
    TouchSelectionControls() : DuelFixture(true) {}
    void SetUp() override {
        // The last match on this player ended with taps giving move orders.
        DuelShared::of(*duel.master.engine).selectionModeMove = true;
        DuelFixture::SetUp();
        duel.frames(151);
    }
    std::string tapCaption() { return textOf(kf::ObjectRef(duel.master.scene().find(kTapSwitch))); }
};

// The switch outlives the match: its caption shows the state it was left in
// from the battle's start and follows every press.
TEST_F(TouchSelectionControls, TheTapSwitchSaysWhatATapDoesFromTheBattlesStartAndFlipsWithEachPress) {
    bool& moveSwitch = DuelShared::of(*duel.master.engine).selectionModeMove;
    EXPECT_EQ(tapCaption(), "Tap: move");
    for (const bool expected : {false, true, false}) {
        duel.master.scene().find(kTapSwitch)->get<kf::ui::Button>()->click();
        EXPECT_EQ(moveSwitch, expected);
        EXPECT_EQ(tapCaption(), expected ? "Tap: move" : "Tap: select");
    }
    // The client's switch and caption are its own.
    EXPECT_EQ(textOf(kf::ObjectRef(duel.client.scene().find(kTapSwitch))), "Tap: select");
}

class TouchDeploySwitch : public DuelFixture, public ::testing::WithParamInterface<bool> {
protected:
    TouchDeploySwitch() : DuelFixture(true) {}
    void SetUp() override {
        // Whether the last match on this player ended with deploying on.
        DuelShared::of(*duel.master.engine).deployMode = GetParam();
        DuelFixture::SetUp();
        duel.frames(151);
    }
    glm::vec4 colour() { return duel.master.scene().find(kDeploySwitch)->get<kf::ui::Image>()->colour; }
};

// Red while deploying is on, white while off: from the battle's start in the
// state the last match left, and after a press.
TEST_P(TouchDeploySwitch, ShowsTheDeployModeFromTheBattlesStart) {
    const bool leftOn = GetParam();
    const glm::vec4 red(1, 0, 0, 1), white(1.0f);
    EXPECT_EQ(colour(), leftOn ? red : white);
    duel.master.scene().find(kDeploySwitch)->get<kf::ui::Button>()->click();
    EXPECT_EQ(DuelShared::of(*duel.master.engine).deployMode, !leftOn);
    EXPECT_EQ(colour(), leftOn ? white : red);
}

INSTANTIATE_TEST_SUITE_P(LeftOnOrOff, TouchDeploySwitch, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "LeftOn" : "LeftOff"); });

}  // namespace
}  // namespace keepfall::duel::test
