// The battle manager: mission texts, the goals and their edges, the goals'
// progress on screen, the end panels, the won level in the store and the
// castle strength display.
#include <vector>

#include "battle/Castle.h"
#include "battle/Character.h"
#include "frontend/ads/FullScreenAds.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

// Drives the battle manager through real presses and frames, then reads what it shows, stores and
// flags. A test usually loads the battle without enemy waves, writes the goals into the manager,
// steps a frame and starts the battle. It then forces an outcome by setting lives to zero instead
// of fighting. The effects arrive only as frames pass, so each such change is followed by a few
// steps before anything is checked. Tests that loop over cases mostly call SetUp again, which
// gives every case a new store and engine.
class ManagerTest : public BattleFixture {
protected:
    // Overwrites all three goals at once, so nothing of the scene's own mission or of an earlier
    // case remains. The manager belongs to the loaded scene, so this has to come after the load.
    void configure(bool castle, int kills, int seconds) {
        Manager& m = manager();
        m.destroyCastle = castle;
        m.killEnemies = kills;
        m.timeSeconds = seconds;
    }
    // Goes through object(), which finds hidden objects too, so a label can be read while a panel
    // keeps it off screen. The name must exist, as the result of the look-up is used unchecked.
    std::string text(const std::string& name) { return object(name)->getInChildren<kf::ui::Text>()->text; }
    std::string missionText() { return text("Mission text"); }
    // Only empties the parts' lives. The parts fall and the manager reacts in the frames after, so
    // callers step two or three frames before they check.
    void destroyCastle(const char* tag) {
        for (kf::Object* part : scene().findWithTag(tag)) part->get<Castle>()->lives = 0.0f;
    }
    void destroyEnemyCastle() { destroyCastle("Enemy Castle"); }
    float fill(const std::string& bar) { return object(bar)->get<kf::ui::Image>()->fillAmount(); }
};

TEST_F(ManagerTest, MissionTextFollowsTheGoals) {
    struct Case {
        bool castle;
        int kills, seconds;
        const char* text;
    };
    // The castle goal hides the other two: with 5 kills and 30 seconds also set, only the castle
    // is named. A kill goal of -1 counts as none, just like 0, and only two goals together become
    // a dashed list.
    const Case cases[] = {{true, 5, 30, "Destroy castle of the opponent"},
                          {false, 0, 0, "No mission"},
                          {false, -1, 30, "Battle at least 30 seconds."},
                          {false, 5, 0, "Kill 5 enemies."},
                          {false, 5, 30, "- Kill 5 enemies. \n- Battle at least 30 seconds."}};
    for (const Case& c : cases) {
        load();
        configure(c.castle, c.kills, c.seconds);
        frames(1);
        EXPECT_EQ(missionText(), c.text);
    }
}

TEST_F(ManagerTest, ATimeGoalIsWonOnTheFirstFrameAfterItsSecondsNeverAtThem) {
    loadQuiet();
    configure(false, 0, 30);
    frames(1);
    // The start panel holds the battle: its frames add no battle time.
    const float waiting = manager().time;
    frames(100);
    EXPECT_EQ(manager().time, waiting);
    // A bare press instead of startBattle, whose simulated second would pass without the check for
    // an early victory.
    press("Start");
    // In a fresh engine the battle time is the game clock's; step to exactly 30 s.
    const std::int64_t thirty = kf::Clock::toTicks(30.0);
    // The last pass ends exactly on 30 s, so the check inside covers that moment as well: at steps
    // of 0.02 s the goal must still be open at 30.00 and met at 30.02.
    while (engine->clock().scaledTicks < thirty) {
        frames(1);
        ASSERT_FALSE(Manager::victory(*engine)) << engine->clock().time();
    }
    // Had the steps jumped over the exact tick, the next frame would say nothing about the edge.
    ASSERT_EQ(engine->clock().scaledTicks, thirty);
    frames(1);
    EXPECT_TRUE(Manager::victory(*engine));
    EXPECT_EQ(engine->timeScale(), 0.0f);
    EXPECT_TRUE(shown("Victory panel"));
}

TEST_F(ManagerTest, AKillGoalIsMetByTheKillThatReachesItEvenTwoAtOnce) {
    struct Case {
        const char* name;
        bool castle;
        std::vector<int> deathsPerFrame;
        int kills;
    };
    // The second case takes the count from 4 straight to 6, so a goal tested for equality with 5
    // would be missed. The third wins by kills while the enemy castle still stands.
    const Case cases[] = {{"one by one", false, {1, 1, 1, 1, 1}, 5},
                          {"from 4 to 6 in one frame", false, {1, 1, 1, 1, 2}, 6},
                          {"a castle mission with a kill goal too", true, {1, 1, 1, 1, 1}, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        loadQuiet();
        configure(c.castle, 5, 0);
        frames(1);
        startBattle();
        std::vector<Character*> enemies;
        for (int i = 0; i < 6; ++i) enemies.push_back(spawn("enemy", {10.0f, 0.0f, -20.0f + 4.0f * float(i)}).get<Character>());
        frames(1);
        std::size_t next = 0;
        for (std::size_t step = 0; step < c.deathsPerFrame.size(); ++step) {
            // Checked ahead of every step, the last included, so the victory can only come from
            // the final step's deaths.
            EXPECT_FALSE(Manager::victory(*engine)) << "before step " << step;
            for (int d = 0; d < c.deathsPerFrame[step]; ++d) enemies[next++]->lives = 0.0f;
            frames(2);  // the units die in one frame, the manager counts them in the next
        }
        EXPECT_EQ(Manager::enemiesKilled(*engine), c.kills);
        EXPECT_TRUE(Manager::victory(*engine));
        EXPECT_TRUE(shown("Victory panel"));

        // The next battle of the same run counts its own kills.
        frames(40);  // the end panel takes presses once it has been up a while
        press("Victory panel restart");
        frames(1);
        EXPECT_EQ(engine->activeSceneName(), "scene1");
        // The restart keeps the same engine, and the count is read through the engine, so it has
        // to be set back for the new battle.
        EXPECT_EQ(Manager::enemiesKilled(*engine), 0);
        EXPECT_FALSE(Manager::victory(*engine));
        EXPECT_TRUE(shown("Start panel"));
        EXPECT_EQ(engine->timeScale(), 0.0f);
    }
}

TEST_F(ManagerTest, AGoalsProgressShowsOnTheBattlePanelAndTheMissionPanelAsKillsAndTimePass) {
    // The time left is rounded up. Just over 1 s into a 30 s goal, some 28.9 s remain and show as
    // 0:29; just over 10 s in, some 19.9 s show as 0:20. An empty text stands for a mission
    // without progress to show.
    const struct {
        const char* name;
        bool castle;
        int kills, seconds;
        const char* afterOneSecond;  // the start panel's fade
        const char* afterTwoKillsAndTenSeconds;
    } cases[] = {{"kills", false, 5, 0, "Kills: 0 / 5", "Kills: 2 / 5"},
                 {"time", false, 0, 30, "Time left: 0:29", "Time left: 0:20"},
                 {"both", false, 5, 90, "Kills: 0 / 5   Time left: 1:29", "Kills: 2 / 5   Time left: 1:20"},
                 {"the castle alone", true, 0, 0, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        loadQuiet();
        configure(c.castle, c.kills, c.seconds);
        frames(1);
        startBattle();
        // Expects the same text in both places, and the battle panel hidden when that text is
        // empty. It closes the mission panel again so that the second call starts from the same
        // screen.
        const auto onScreen = [&](const char* expected) {
            EXPECT_EQ(shown("Mission progress"), *expected != '\0');
            EXPECT_EQ(object("Mission progress text")->get<kf::ui::Text>()->text, expected);
            press("Mission button");
            EXPECT_TRUE(shown("Mission"));
            EXPECT_EQ(object("Mission panel progress")->get<kf::ui::Text>()->text, expected);
            press("Close mission");
        };
        onScreen(c.afterOneSecond);
        std::vector<Character*> enemies;
        for (int i = 0; i < 2; ++i) enemies.push_back(spawn("enemy", {10.0f, 0.0f, 4.0f * float(i)}).get<Character>());
        frames(1);
        // The enemies die before the long wait, so one look afterwards covers both the kills and
        // the time.
        for (Character* enemy : enemies) enemy->lives = 0.0f;
        simulate(9.0);  // and a few frames of clicks: the time left rounds up to the whole second
        onScreen(c.afterTwoKillsAndTenSeconds);
    }
}

TEST_F(ManagerTest, VictoryStoresTheLevelWonOrLevelOneForAnUnusableNumber) {
    struct Case {
        int stored;  // 0: nothing stored
        const char* key;
    };
    // 12 and 75 are stored under their own numbers, while a missing number and 80 both fall back
    // to level 1.
    for (const Case c : {Case{12, "SavedLevel12"}, Case{0, "SavedLevel1"}, Case{80, "SavedLevel1"}, Case{75, "SavedLevel75"}}) {
        SetUp();
        // Writes the integer key alone, not through setLevel, which would also write the text key;
        // for 0 neither key is set.
        if (c.stored) store->setInt("CurrentLevell", c.stored);
        load();
        frames(1);
        startBattle();
        destroyEnemyCastle();
        frames(3);
        EXPECT_TRUE(Manager::victory(*engine)) << c.stored;
        EXPECT_EQ(store->getInt(c.key), 1) << c.stored;
        // The scene's find sees shown objects only, so a result means the panel is visible.
        EXPECT_TRUE(scene().find("Victory panel") != nullptr);
    }
}

// Surrender asks first: "No" (or the back key) keeps the battle as it was, running.
TEST_F(ManagerTest, SurrenderAsksFirstAndNoOrTheBackKeyKeepsTheBattle) {
    loadQuiet();
    frames(1);
    startBattle();
    // Both answers are given in one and the same battle, so the second pass also shows that the
    // question can be asked again after a "No".
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "No");
        press("Surrender button");
        ASSERT_TRUE(shown("Surrender question"));
        EXPECT_EQ(object("Surrender question question")->get<kf::ui::Text>()->text, "Surrender this battle?");
        if (backKey) {
            input.next(kf::ScriptedInput::keyDown(kf::Key::Escape));
            frames(1);
            input.next(kf::ScriptedInput::keyUp(kf::Key::Escape));
            frames(1);
        } else {
            press("Surrender question no");
        }
        EXPECT_FALSE(shown("Surrender question"));
        EXPECT_FALSE(shown("Pause panel"));  // the key answered the question, not paused
        EXPECT_FALSE(Manager::gameOver(*engine));
        EXPECT_FALSE(shown("Game over panel"));
        EXPECT_EQ(engine->timeScale(), 1.0f);
        EXPECT_TRUE(shown("Game panel"));
    }
}

TEST_F(ManagerTest, AYesAfterTheBattleWasWonUnderTheQuestionLeavesTheVictory) {
    loadQuiet();
    frames(1);
    startBattle();
    press("Surrender button");
    // The castle falls while the question is open, and the battle is won beneath it. The question
    // must still be up afterwards, or the press on "yes" would find no button.
    destroyEnemyCastle();
    frames(3);
    ASSERT_TRUE(Manager::victory(*engine));
    press("Surrender question yes");
    frames(3);
    EXPECT_FALSE(Manager::gameOver(*engine));
    EXPECT_FALSE(shown("Game over panel"));
    EXPECT_TRUE(shown("Victory panel"));
}

TEST_F(ManagerTest, ALostBattleKeepsTheGamePanelHiddenAndAsksForOneAdvertisement) {
    struct Case {
        const char* name;
        bool surrender;
    };
    for (const Case c : {Case{"castle falls", false}, Case{"surrender", true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        int ads = 0;
        // Set after SetUp, since the handler belongs to the engine and each case has a new one.
        FullScreenAds::setHandler(*engine, [&ads] { ++ads; });
        loadQuiet();
        frames(1);
        startBattle();
        ASSERT_TRUE(shown("Game panel"));  // the start panel has faded
        if (c.surrender) {
            press("Surrender button");
            press("Surrender question yes");
        } else {
            destroyCastle("Player Castle");
        }
        frames(3);
        EXPECT_TRUE(Manager::gameOver(*engine));
        EXPECT_FALSE(Manager::victory(*engine));
        EXPECT_EQ(engine->timeScale(), 0.0f);
        EXPECT_TRUE(shown("Game over panel"));
        // A further 50 frames give a repeated request the chance to show up in the count, which
        // must stay at 1. Time stands still here, so frames are counted.
        frames(50);
        EXPECT_FALSE(shown("Game panel"));
        EXPECT_FALSE(shown("Start panel"));
        EXPECT_EQ(ads, 1);
        engine.reset();  // before the counter goes out of scope: the engine takes its handler back
    }
}

// The battle is never started here, so the labels must follow the castles behind the start panel
// too.
TEST_F(ManagerTest, StrengthLabelsShowWholeHitPointsOfStandingPartsOnly) {
    loadQuiet();
    frames(1);
    EXPECT_EQ(text("Enemy castle strength text"), "3900");
    EXPECT_EQ(text("Player castle strength text"), "3900");
    std::vector<kf::Object*> parts = scene().findWithTag("Enemy Castle");
    // Leaves the first part standing. The list holds plain pointers taken before anything fell, so
    // only that part may be touched later on.
    for (std::size_t i = 1; i < parts.size(); ++i) parts[i]->get<Castle>()->lives = 0.0f;
    // 149.9 tells cutting off from rounding: the label must read 149, not 150, while the bar keeps
    // the fraction, 149.9 / 3900.
    parts[0]->get<Castle>()->lives = 149.9f;
    frames(2);  // the fallen parts go in one frame, the sum follows in the next
    EXPECT_EQ(scene().countWithTag("Enemy Castle"), 1u);
    EXPECT_EQ(text("Enemy castle strength text"), "149");
    EXPECT_FLOAT_EQ(fill("Enemy castle strength bar"), 149.9f / 3900.0f);
    EXPECT_FLOAT_EQ(fill("Player castle strength bar"), 1.0f);
    parts[0]->get<Castle>()->lives = 0.0f;
    frames(2);
    EXPECT_EQ(text("Enemy castle strength text"), "0");
    EXPECT_EQ(fill("Enemy castle strength bar"), 0.0f);
}

TEST_F(ManagerTest, BothCastlesFallingTogetherOpenBothPanelsAndStillStoreTheWin) {
    store->setInt("CurrentLevell", 7);
    loadQuiet();
    frames(1);
    startBattle();
    // Both castles lose their lives between the same two frames, so neither result comes first and
    // one must not suppress the other.
    destroyCastle("Player Castle");
    destroyEnemyCastle();
    frames(3);
    EXPECT_TRUE(Manager::gameOver(*engine));
    EXPECT_TRUE(Manager::victory(*engine));
    EXPECT_TRUE(shown("Game over panel"));
    EXPECT_TRUE(shown("Victory panel"));
    EXPECT_EQ(store->getInt("SavedLevel7"), 1);
}

TEST_F(ManagerTest, TheMinimapShowsOnlyWhenWantedAndNoPanelCoversTheBattle) {
    loadQuiet();
    frames(1);
    EXPECT_FALSE(shown("Minimap"));  // the start panel is up
    startBattle();
    EXPECT_TRUE(shown("Minimap"));
    press("Show/hide minimap");
    // The button's label names what a press would do next: "+" while the map is off, "-" while it
    // is on.
    EXPECT_EQ(text("Show/hide minimap"), "+");  // it was on
    frames(1);
    EXPECT_FALSE(shown("Minimap"));
    press("Show/hide minimap");
    EXPECT_EQ(text("Show/hide minimap"), "-");
    frames(1);
    EXPECT_TRUE(shown("Minimap"));
    press("SettingsButton");
    ASSERT_TRUE(shown("Settings menu content"));
    EXPECT_FALSE(shown("Minimap"));
    press("CloseSettings");
    frames(1);
    EXPECT_TRUE(shown("Minimap"));
    destroyEnemyCastle();
    frames(3);
    EXPECT_FALSE(shown("Minimap"));  // the victory panel is up
}

// Needs the battle without waves, whose spawns would change the enemy count. The sides stand 40
// apart and only one frame passes, so nobody has fallen when the label is read.
TEST_F(ManagerTest, TheUnitsLabelCountsBothSides) {
    loadQuiet();
    frames(1);
    startBattle();
    spawn("militia", {-20.0f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) spawn("enemy", {20.0f, 0.0f, 4.0f * float(i)});
    frames(1);
    EXPECT_EQ(text("Units text"), "Player Units  :  1     Enemy Units  :  3");
}

}  // namespace
}  // namespace keepfall::test
