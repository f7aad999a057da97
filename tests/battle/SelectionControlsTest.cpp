// The campaign battle's selection controls, by input kind: with a mouse the
// selection button alone (the right button sends, Space switches the mode);
// on a touch screen the tap switch and the deploy switch beside it, the tap
// switch saying what a tap in selection mode does, and the start panel's hint
// naming the touch ways by the buttons' captions.
#include <set>
#include <string>

#include <gmock/gmock.h>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char* const kSelectionButton = "Character selection button";
const char* const kTapSwitch = "Switch selection mode button";
const char* const kDeploySwitch = "Deploy units button";

struct InputKind {
    const char* name;
    bool touch;
    std::set<std::string> shown;  // of the three mode controls
    std::set<std::string> hintNames;  // the ways the start panel's hint names
    std::set<std::string> hintNever;
};

void PrintTo(const InputKind& kind, std::ostream* os) { *os << kind.name; }

const InputKind kKinds[] = {
    {"desktop", false, {kSelectionButton}, {"Right click", "Space"}, {"Tap"}},
    {"touch",
     true,
     {kSelectionButton, kTapSwitch, kDeploySwitch},
     {"Select units", "Tap: move to send", "Deploy to deploy again"},
     {"click", "Space"}},
};

class SelectionControlsFixture : public BattleFixture {
protected:
    void loadBattle(bool touch) {
        engine->screen().touchScreen = touch;
        setLevel(1);
        loadQuiet();
    }
    // A finger's tap on a touch screen, a left click otherwise, on the button's middle.
    void pressAsPlayer(const char* name, bool touch) {
        const glm::vec2 p = scene().find(name)->get<kf::ui::RectTransform>()->screenRect().center();
        if (!touch) return click(p);
        input.next(kf::ScriptedInput::touchDown(0, p));
        frames(1);
        input.next(kf::ScriptedInput::touchUp(0, p));
        frames(1);
    }
    bool active(const char* name) {
        const kf::Object* o = object(name);
        return o && o->activeInHierarchy() && o->get<kf::ui::Button>();
    }
    std::string textIn(const char* name) {
        const kf::Object* o = object(name);
        const auto* text = o ? o->getInChildren<kf::ui::Text>() : nullptr;
        return text ? text->text : "(no text)";
    }
};

class SelectionControls : public SelectionControlsFixture, public ::testing::WithParamInterface<InputKind> {};

TEST_P(SelectionControls, EachInputKindShowsItsOwnControlsAndHintAndTheSelectionButtonWorksOnBoth) {
    const InputKind& kind = GetParam();
    loadBattle(kind.touch);
    const std::string hint = textIn("Hint");
    for (const std::string& way : kind.hintNames) EXPECT_THAT(hint, HasSubstr(way));
    for (const std::string& way : kind.hintNever) EXPECT_THAT(hint, Not(HasSubstr(way)));

    pressAsPlayer("Start", kind.touch);
    simulate(1.0);
    for (const char* name : {kSelectionButton, kTapSwitch, kDeploySwitch})
        EXPECT_EQ(active(name), kind.shown.count(name) == 1) << name;
    EXPECT_EQ(textIn(kSelectionButton), "Select units");

    pressAsPlayer(kSelectionButton, kind.touch);
    EXPECT_TRUE(CharacterManager::selectionMode(*engine));
    EXPECT_EQ(object(kSelectionButton)->get<kf::ui::Image>()->colour, glm::vec4(1, 0, 0, 1));
    pressAsPlayer(kSelectionButton, kind.touch);
    EXPECT_FALSE(CharacterManager::selectionMode(*engine));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SelectionControls, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The switch outlives the battle: its caption shows the state it was left in
// from the battle's start and follows every tap on it.
TEST_F(SelectionControlsFixture, TheTapSwitchSaysWhatATapDoesFromTheBattlesStartAndFlipsWithEachTap) {
    MobileFlags::selectionModeMove(*engine) = true;  // the last battle ended with taps giving move orders
    loadBattle(true);
    pressAsPlayer("Start", true);
    simulate(1.0);
    EXPECT_EQ(textIn(kTapSwitch), "Tap: move");
    for (const bool expected : {false, true, false}) {
        pressAsPlayer(kTapSwitch, true);
        EXPECT_EQ(MobileFlags::selectionModeMove(*engine), expected);
        EXPECT_EQ(textIn(kTapSwitch), expected ? "Tap: move" : "Tap: select");
    }
}

// The deploy switch is red while deploying is on and white while off, from the
// battle's start in whichever state the last battle left it, and after each tap.
TEST_F(SelectionControlsFixture, TheDeploySwitchShowsTheDeployModeFromTheBattlesStart) {
    const glm::vec4 red(1, 0, 0, 1), white(1.0f);
    for (const bool leftOn : {true, false}) {
        MobileFlags::deployMode(*engine) = leftOn;
        loadBattle(true);
        pressAsPlayer("Start", true);
        simulate(1.0);
        EXPECT_EQ(object(kDeploySwitch)->get<kf::ui::Image>()->colour, leftOn ? red : white) << "left on: " << leftOn;
        pressAsPlayer(kDeploySwitch, true);
        EXPECT_EQ(MobileFlags::deployMode(*engine), !leftOn);
        EXPECT_EQ(object(kDeploySwitch)->get<kf::ui::Image>()->colour, leftOn ? white : red) << "left on: " << leftOn;
    }
}

}  // namespace
}  // namespace keepfall::test
