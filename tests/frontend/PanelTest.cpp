// Panels over the battle hold what lies beneath them: nothing under the pause
// panel takes a press, an ended battle stays still, the back key closes the
// panel in front instead of pausing on top of it, and the settings panel
// covers the start panel it was opened from. The start panel leads back to
// level select; the end panels take no press meant for the field.
#include <gtest/gtest.h>

#include "battle/Castle.h"
#include "battle/Manager.h"
#include "platform/ui/RectTransform.h"
#include "tests/frontend/FrontEndFixture.h"

namespace keepfall::test {
namespace {

class PanelTest : public GameTest {
protected:
    void pressBack() { pressKey(kf::Key::Escape); }
    bool shown(const std::string& name) {
        const kf::Object* o = find(name);
        return o && o->activeInHierarchy();
    }
    void startBattle() {
        load("scene1");
        frames(2);
        click("Start");
        simulate(2.0);  // the start panel fades out
    }
    kf::ui::Rect rectOf(const std::string& name) { return find(name)->get<kf::ui::RectTransform>()->screenRect(); }
};

TEST_F(PanelTest, NothingBeneathThePausePanelTakesAPress) {
    startBattle();
    pressBack();
    ASSERT_TRUE(shown("Pause panel"));
    for (const char* beneath : {"Surrender button", "Mission button", "Show/hide units", "Bomb button"}) click(beneath);
    EXPECT_FALSE(Manager::gameOver(*engine));
    EXPECT_FALSE(shown("Game over panel"));
    EXPECT_FALSE(shown("Mission"));
    EXPECT_TRUE(shown("Character buttons"));  // the rows did not switch
    EXPECT_TRUE(shown("Pause panel"));
    EXPECT_EQ(engine->timeScale(), 0.0f);
}

TEST_F(PanelTest, ContinueLeavesABattleThatEndedUnderThePausePanelStill) {
    startBattle();
    pressBack();
    // The castle falls while the pause panel is up: the defeat panel opens beneath it.
    for (kf::Object* part : engine->scene().findWithTag("Player Castle")) part->get<Castle>()->lives = 0.0f;
    frames(2);
    ASSERT_TRUE(Manager::gameOver(*engine));
    click("Continue");
    frames(5);
    EXPECT_FALSE(shown("Pause panel"));
    EXPECT_TRUE(shown("Game over panel"));
    EXPECT_EQ(engine->timeScale(), 0.0f);
}

TEST_F(PanelTest, BackClosesTheOpenPanelInsteadOfPausingOnIt) {
    const struct {
        const char* opener;
        const char* panel;
        bool duringBattle;
        float timeScaleAfter;  // the panel's own close rule
    } cases[] = {{"Mission button", "Mission", true, 1.0f},
                 {"SettingsButton", "Settings menu content", true, 1.0f},
                 {"StartSettingsButton", "Settings menu content", false, 0.0f},
                 {"Units button", "shop panel", false, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.opener) + " opens " + c.panel);
        if (c.duringBattle) {
            startBattle();
        } else {
            load("scene1");
            frames(2);
        }
        click(c.opener);
        ASSERT_TRUE(shown(c.panel));
        pressBack();
        EXPECT_FALSE(shown(c.panel));
        EXPECT_FALSE(shown("Pause panel"));
        EXPECT_EQ(engine->timeScale(), c.timeScaleAfter);
        pressBack();  // with the panel gone, back pauses a running battle as before
        EXPECT_EQ(shown("Pause panel"), c.duringBattle);
    }
}

TEST_F(PanelTest, TheSettingsPanelCoversTheStartPanelItOpensFrom) {
    load("scene1");
    frames(2);
    click("StartSettingsButton");
    frames(1);
    const kf::ui::Rect card = rectOf("Settings menu content card");
    const kf::ui::Rect screen = rectOf("Settings menu content");
    EXPECT_EQ(screen.size, glm::vec2(float(engine->screen().width), float(engine->screen().height)));
    int checked = 0;
    for (kf::Object* o : engine->scene().objects()) {
        const auto* rect = o->get<kf::ui::RectTransform>();
        if (!rect || !o->activeInHierarchy() || o->name() == "Start panel") continue;
        bool onStartPanel = false;
        for (const kf::Object* p = o->transform().parent(); p; p = p->transform().parent())
            onStartPanel = onStartPanel || p->name() == "Start panel";
        if (!onStartPanel) continue;
        const kf::ui::Rect r = rect->screenRect();
        ++checked;
        EXPECT_TRUE(card.contains(r.min) && card.contains(r.min + r.size)) << o->name() << " shows beside the settings";
    }
    EXPECT_GT(checked, 5);
}

TEST_F(PanelTest, TheStartPanelsBackButtonAndBackKeyLeaveForLevelSelect) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "Back button");
        load("scene1");
        frames(2);
        ASSERT_TRUE(shown("Start panel"));
        if (key) pressBack();
        else click("Back");
        EXPECT_TRUE(runUntilScene("levelselect", 1.0));
        EXPECT_FALSE(Manager::victory(*engine) || Manager::gameOver(*engine));
    }
}

// A player clicking the field as the enemy castle fell had those clicks go on
// into the victory panel's "Play again", and the won level started over.
TEST_F(PanelTest, TheEndPanelTakesNoPressBegunBeforeItOpenedOrWithinItsFirstMoment) {
    constexpr int kFramesPerSecond = 50;
    const struct {
        const char* name;
        double downAt, upAt;  // seconds after the panel opened; a negative down began before it
        bool touch;
        bool restarts;
    } cases[] = {{"a click held from before it opened", -0.1, 1.0, false, false},
                 {"a finger held from before it opened", -0.1, 1.0, true, false},
                 {"a quick click at once", 0.1, 0.12, false, false},
                 {"pressed within the moment, let go after", 0.5, 0.8, false, false},
                 {"a click after the moment", 0.7, 0.72, false, true},
                 {"a tap after the moment", 0.7, 0.72, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startBattle();
        const glm::vec2 button = screenPoint("Victory panel restart");
        const auto down = [&] {
            input.next(c.touch ? kf::ScriptedInput::touchDown(0, button) : kf::ScriptedInput::mouseMove(button));
            if (!c.touch) input.next(kf::ScriptedInput::mouseDown(button));
        };
        const auto up = [&] {
            input.next(c.touch ? kf::ScriptedInput::touchUp(0, button) : kf::ScriptedInput::mouseUp(button));
        };
        const std::uint64_t loads = engine->scenesLoaded();
        if (c.downAt < 0.0) {
            down();
            frames(1);
        }
        for (kf::Object* part : engine->scene().findWithTag("Enemy Castle")) part->get<Castle>()->lives = 0.0f;
        frames(1);
        ASSERT_TRUE(shown("Victory panel"));
        const int downFrame = int(c.downAt * kFramesPerSecond), upFrame = int(c.upAt * kFramesPerSecond);
        for (int frame = 0; frame <= upFrame; ++frame) {
            if (frame == downFrame) down();
            if (frame == upFrame) up();
            frames(1);
        }
        frames(2);
        EXPECT_EQ(engine->scenesLoaded() != loads, c.restarts);
        EXPECT_EQ(shown("Start panel"), c.restarts);
    }
}

}  // namespace
}  // namespace keepfall::test
