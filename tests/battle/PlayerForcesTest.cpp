// The player's forces: the unit buttons and their two rows, the gold income
// and its pauses, the gold warning, deploying on the ground, and units set
// down inside their own castle coming out in front of it.
#include <vector>

#include "battle/Character.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/audio/AudioSource.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

// Plays battles through the real interface, with queued pointer and key input, then reads the
// outcome from the scene, the chosen unit type and the gold. The tests share one order of work:
// unlock flags go into the store, the scene is loaded, a frame runs, and only then does the battle
// begin. Tests that depend on the exact time press "Start" themselves and count simulated seconds
// from there, while the rest use startBattle(), after which the first gold tick has already been
// paid. Deployed units are found by their "Knight" tag, so counting that tag tells whether a click
// on the ground set anything down.
const glm::vec4 kGrey{0.7f, 0.7f, 0.7f, 1.0f};
const glm::vec4 kWhite{1.0f};

// unlockAll() is called before the load in these tests, the other helpers after it, since they
// look things up in the running battle.
class PlayerForcesTest : public BattleFixture {
protected:
    // Sets the flags of types 1 to 13; type 0 is left out because it gets its button without a
    // flag.
    void unlockAll() {
        for (int i = 1; i < 14; ++i) store->setInt("unit" + std::to_string(i), 1);
    }
    // Names come back in child order, so comparing the result checks the order of the buttons as
    // well as which row they are in.
    std::vector<std::string> buttonsIn(const std::string& row) {
        std::vector<std::string> names;
        for (kf::Object* child : object(row)->transform().children()) names.push_back(child->name());
        return names;
    }
    // The result is null for a type that was given no button, which the shop test relies on. The
    // index must be below troops.size().
    kf::Object* button(int index) { return forces().troops[std::size_t(index)].button.get(); }
    std::string childText(const std::string& name) { return object(name)->getInChildren<kf::ui::Text>()->text; }
    int knights() { return int(scene().countWithTag("Knight")); }
    // Press and release each get a frame of their own, so the game sees the key go down and then
    // up.
    void tapBackKey() {
        input.next(kf::ScriptedInput::keyDown(kf::Key::Escape));
        frames(1);
        input.next(kf::ScriptedInput::keyUp(kf::Key::Escape));
        frames(1);
    }

    const glm::vec3 field{-20.0f, 0.0f, 0.0f};  // open ground in the middle of the view
};

TEST_F(PlayerForcesTest, ButtonsUpToTheEleventhGoToTheFirstRowTheRestToTheSecond) {
    unlockAll();
    loadQuiet();
    frames(1);
    startBattle();
    // Stops the test here if types are missing, because the lookups below index up to 11.
    ASSERT_EQ(forces().troops.size(), 14u);
    EXPECT_EQ(buttonsIn("Character buttons"),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(buttonsIn("Character buttons2"), (std::vector<std::string>{"11", "12", "13"}));
    EXPECT_EQ(button(0)->getInChildren<kf::ui::Text>()->text, "Price: 100\n Damage: 17\n Lives: 150");
    EXPECT_EQ(button(11)->getInChildren<kf::ui::Text>()->text, "Price: 500\n Damage: 50\n Lives: 760");
}

TEST_F(PlayerForcesTest, TheRowSwitchShowsOneRowAtATimeAndNamesTheOther) {
    unlockAll();
    loadQuiet();
    frames(1);
    startBattle();
    EXPECT_TRUE(shown("Character buttons"));
    EXPECT_FALSE(shown("Character buttons2"));
    struct Step {
        bool first, second;
        const char* text;
    };
    // The caption names the row that the next press brings back: with the second row showing it
    // reads "Click for Soldiers", and pressing again returns to the first.
    for (const Step s : {Step{false, true, "Click for Soldiers"}, Step{true, false, "Click for Tanks"},
                         Step{false, true, "Click for Soldiers"}}) {
        press("Show/hide units");
        EXPECT_EQ(shown("Character buttons"), s.first) << s.text;
        EXPECT_EQ(shown("Character buttons2"), s.second) << s.text;
        EXPECT_EQ(childText("Show/hide units"), s.text);
    }
    // The second row's buttons work once shown.
    press("12");
    EXPECT_EQ(forces().selectedUnit, 12);
}

TEST_F(PlayerForcesTest, AUnitButtonShowsItsStatsWhileThePointerIsOverIt) {
    unlockAll();
    loadQuiet();
    frames(1);
    startBattle();
    kf::Object* stats = button(3)->findChild("Stats");
    ASSERT_NE(stats, nullptr);
    EXPECT_FALSE(stats->activeSelf());
    input.next(kf::ScriptedInput::mouseMove(button(3)->get<kf::ui::RectTransform>()->screenRect().center()));
    frames(1);
    EXPECT_TRUE(stats->activeSelf());
    // rfind with start position 0 can match only at the beginning, so this checks that the text
    // starts with "Price: ".
    EXPECT_EQ(stats->getInChildren<kf::ui::Text>()->text.rfind("Price: ", 0), 0u);
    press("3");  // the press selects and hides the stats
    EXPECT_EQ(forces().selectedUnit, 3);
    EXPECT_FALSE(stats->activeSelf());
    input.next(kf::ScriptedInput::mouseMove({2.0f, 2.0f}));
    frames(1);
    EXPECT_FALSE(stats->activeSelf());
}

TEST_F(PlayerForcesTest, WithTheShopPresentOnlyUnlockedTypesGetButtons) {
    struct Case {
        const char* name;
        bool shop;
        int flag3;
        bool button3;
    };
    for (const Case c : {Case{"locked", true, 0, false}, Case{"bought", true, 1, true}, Case{"no shop", false, 0, true}}) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp() once before the body; running it again starts
        // each case anew.
        SetUp();
        store->setInt("unit3", c.flag3);
        loadQuiet();
        // Switched off after the load but before the first frame. Flag 3 is 0 in this case and the
        // button is still expected, so a lock counts only while the shop is there.
        if (!c.shop) object("Unit shop")->setActive(false);
        frames(1);
        startBattle();
        EXPECT_EQ(button(3) != nullptr, c.button3);
        EXPECT_NE(button(0), nullptr);  // the first type needs no flag
    }
}

TEST_F(PlayerForcesTest, AButtonPressChoosesItsTypeMarksItAndPricesTintTheRest) {
    unlockAll();
    loadQuiet();
    frames(1);
    startBattle();
    // Type 0 is the choice before any button is pressed.
    EXPECT_TRUE(button(0)->get<kf::ui::Outline>()->enabled());
    press("5");
    EXPECT_EQ(forces().selectedUnit, 5);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(button(i)->get<kf::ui::Outline>()->enabled(), i == 5) << i;
    // 600 gold after the first tick: the 500-gold light tank is affordable, the 750-gold heavy tank is not.
    ASSERT_EQ(CharacterManager::gold(*engine), 600);
    EXPECT_EQ(button(11)->get<kf::ui::Image>()->colour, kWhite);
    EXPECT_EQ(button(12)->get<kf::ui::Image>()->colour, kGrey);
    EXPECT_EQ(button(10)->get<kf::ui::Image>()->colour, kWhite);  // 420
}

TEST_F(PlayerForcesTest, GoldComesAtOneAndSixSecondsOfBattle) {
    load();
    frames(1);
    // Pressed directly, as startBattle() would run past the first tick and the 500 starting gold
    // could not be checked.
    press("Start");
    EXPECT_EQ(CharacterManager::gold(*engine), 500);
    simulate(0.98);
    EXPECT_EQ(CharacterManager::gold(*engine), 500);
    simulate(0.04);
    EXPECT_EQ(CharacterManager::gold(*engine), 600);
    EXPECT_TRUE(shown("added gold text"));
    simulate(0.7);
    EXPECT_FALSE(shown("added gold text"));
    // The steps add up to 0.98 + 0.04 + 0.7 + 4.3 = 6.02 s, just past the second tick.
    simulate(4.3);
    EXPECT_EQ(CharacterManager::gold(*engine), 700);
    EXPECT_EQ(childText("gold text"), "Your Gold: 700");
}

TEST_F(PlayerForcesTest, NoGoldComesWhileTheBattleStandsStill) {
    loadQuiet();
    frames(1);
    frames(500);  // ten seconds behind the start panel
    EXPECT_EQ(CharacterManager::gold(*engine), 500);
    press("Start");
    simulate(1.02);
    EXPECT_EQ(CharacterManager::gold(*engine), 600);
    tapBackKey();  // the pause menu
    ASSERT_TRUE(shown("Pause panel"));
    ASSERT_EQ(engine->timeScale(), 0.0f);
    // Frames go on running at time scale 0, but they must add nothing to the battle time that the
    // ticks are counted in.
    frames(500);
    EXPECT_EQ(CharacterManager::gold(*engine), 600);
    press("Continue");
    simulate(4.9);  // 5.92 s of battle
    EXPECT_EQ(CharacterManager::gold(*engine), 600);
    // 1.02 + 4.9 + 0.1 = 6.02 s of battle. Had the pause counted, the second tick would have come
    // before the previous check.
    simulate(0.1);
    EXPECT_EQ(CharacterManager::gold(*engine), 700);
}

TEST_F(PlayerForcesTest, AUnitTooDearShowsTheWarningUntilTheTicksPayForIt) {
    loadQuiet();
    frames(1);
    // Dearer than the starting 500 but within the 700 held after two ticks, so the same click
    // first fails and later succeeds, leaving 100.
    forces().troops[0].troopCosts = 600;
    press("Start");
    simulate(0.6);  // the start panel has faded
    // The click falls before the tick at 1 s, so the gold is still 500.
    clickGround(field);
    EXPECT_TRUE(shown("gold warning"));
    EXPECT_EQ(knights(), 0);
    EXPECT_EQ(CharacterManager::gold(*engine), 500);
    simulate(2.0);
    EXPECT_FALSE(shown("gold warning"));
    simulate(3.5);  // past the ticks at 1 s and 6 s
    ASSERT_EQ(CharacterManager::gold(*engine), 700);
    clickGround(field);
    EXPECT_FALSE(shown("gold warning"));
    EXPECT_EQ(knights(), 1);
    EXPECT_EQ(CharacterManager::gold(*engine), 100);
}

TEST_F(PlayerForcesTest, AShowingWarningIsNotRestartedAndAClickOnTheInterfaceShowsNone) {
    loadQuiet();
    frames(1);
    // Far beyond what the ticks bring in during this test, so each click on the ground is refused
    // for want of gold.
    forces().troops[0].troopCosts = 5000;
    press("Start");
    simulate(0.6);
    press("Player castle strength");  // an interface element that does nothing
    EXPECT_FALSE(shown("gold warning"));
    clickGround(field);
    EXPECT_TRUE(shown("gold warning"));
    simulate(1.5);
    clickGround(field);
    // If the second click had restarted the warning, it would be only about half a second old here
    // and still showing.
    simulate(0.46);  // 2 s after the first click, as the second did not start it again
    EXPECT_FALSE(shown("gold warning"));
}

TEST_F(PlayerForcesTest, AClickOnTheGroundDeploysTheChosenTypeThereAndPaysForIt) {
    unlockAll();
    loadQuiet();
    frames(1);
    startBattle();
    press("2");  // the spearman, 170 gold
    // Read just before the click, so the difference afterwards is the price alone, whatever
    // startBattle() left.
    const int before = CharacterManager::gold(*engine);
    clickGround(field);
    const std::vector<kf::Object*> deployed = scene().findWithTag("Knight");
    ASSERT_EQ(deployed.size(), 1u);
    EXPECT_EQ(deployed[0]->name(), "spearman");
    const glm::vec3 at = deployed[0]->transform().position();
    // Compares x and z only; the height at which the unit stands does not matter.
    EXPECT_NEAR(glm::distance(glm::vec2(at.x, at.z), glm::vec2(field.x, field.z)), 0.0f, 0.05f);
    EXPECT_EQ(deployed[0]->transform().parent(), scene().find("Characters"));
    EXPECT_EQ(CharacterManager::gold(*engine), before - 170);
    ASSERT_NE(scene().find("deploy effect"), nullptr);
    EXPECT_TRUE(scene().find("deploy effect")->get<kf::AudioSource>()->isPlaying()) << "a thud as it lands";

    // Not on a castle part, and not in selection mode.
    clickGround(scene().findWithTag("Enemy Castle")[0]->transform().position());
    input.next(kf::ScriptedInput::keyDown(kf::Key::Space));
    frames(1);
    input.next(kf::ScriptedInput::keyUp(kf::Key::Space));
    frames(1);
    ASSERT_TRUE(CharacterManager::selectionMode(*engine));
    clickGround({-20.0f, 0.0f, 10.0f});
    // Covers both clicks above: a unit set down by either would raise the count to 2 and lower the
    // gold.
    EXPECT_EQ(knights(), 1);
    EXPECT_EQ(CharacterManager::gold(*engine), before - 170);
}

// A player clicking about the gate set units down in the courtyard, where they
// stood behind their own walls for the rest of the battle.
TEST_F(PlayerForcesTest, AUnitSetDownInsideItsOwnCastleComesOutInFrontAndMarchesOn) {
    const float front = -48.0f;  // the gate's and towers' line, facing the enemy
    // Only x is corrected, and only behind the front line: a click at x -56 or -64 gives -48 + 3 =
    // -45, while -44 is already in front and stays as clicked.
    const struct {
        const char* name;
        glm::vec3 clicked;
        float x;  // where the unit comes onto the field
    } cases[] = {{"in the courtyard, beside the keep", {-56.0f, 0.0f, -8.0f}, front + 3.0f},
                 {"behind the castle", {-64.0f, 0.0f, 20.0f}, front + 3.0f},
                 {"in front of the gate", {-44.0f, 0.0f, 0.0f}, -44.0f},
                 {"out on the field", field, field.x}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh battle for each case, as the check below expects exactly one unit.
        SetUp();
        loadQuiet();
        frames(1);
        startBattle();
        clickGround(c.clicked);
        const std::vector<kf::Object*> units = scene().findWithTag("Knight");
        ASSERT_EQ(units.size(), 1u);
        const glm::vec3 at = units.front()->transform().position();
        EXPECT_NEAR(at.x, c.x, 0.3f);
        EXPECT_NEAR(at.z, c.clicked.z, 0.3f);
        simulate(5.0);
        // The enemy lies towards larger x. A unit held up behind its own walls would not gain 10
        // units in the five seconds.
        EXPECT_GT(units.front()->transform().position().x, at.x + 10.0f) << "on its way to the enemy's castle";
    }
}

}  // namespace
}  // namespace keepfall::test
