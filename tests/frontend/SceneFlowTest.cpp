// The front end's scene graph as a player walks it: the timed hand-overs, the
// squash of a pressed button, the back key, links and sharing.
#include <gtest/gtest.h>

#include "frontend/ads/ReklamScript.h"
#include "frontend/nowLoading.h"
#include "platform/audio/AudioListenerVolume.h"
#include "frontend/menus/MenuRoutines.h"
#include "platform/config/GameSettings.h"
#include "platform/ui/Text.h"
#include "platform/render/MeshRenderer.h"
#include "tests/frontend/FrontEndFixture.h"

namespace keepfall::test {
namespace {

// Shared by the plain tests below and by the two parameterised fixtures derived from it. Waits are
// measured on the engine's own clock, so the results do not depend on how fast the machine runs.
class SceneFlowTest : public GameTest {
protected:
    // Game seconds from now until the frame in which the scene changes; -1 if it does not within `limit`.
    double secondsUntilSceneChange(double limit = 10.0) {
        // Counts loads instead of comparing scene names, so reloading the same scene would count
        // as a change too.
        const std::uint64_t loads = engine->scenesLoaded();
        const double from = engine->clock().time();
        while (engine->scenesLoaded() == loads) {
            // Checked before each frame, so the wait can run slightly past the limit before -1
            // comes back.
            if (engine->clock().time() - from > limit) return -1.0;
            frames(1);
        }
        return engine->clock().time() - from;
    }
    glm::vec3 scaleOf(const std::string& name) { return find(name)->transform().localScale(); }
};

TEST_F(SceneFlowTest, SplashHandsOverToTheMenuAfterThreeSeconds) {
    load("splash");
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    const double waited = secondsUntilSceneChange();
    EXPECT_GE(waited, 3.0);
    EXPECT_LE(waited, 3.0 + 2 * kStep);  // the wait starts with the first frame
    EXPECT_EQ(engine->activeSceneName(), "menu");
}

// One menu button that leads to another scene: the wait in game seconds from press to load, and
// the exact local scale the button takes while pressed.
struct TimedPress {
    const char* scene;
    const char* button;
    double wait;
    const char* next;
    glm::vec3 pressedScale;
};

class TimedPressTest : public SceneFlowTest, public ::testing::WithParamInterface<TimedPress> {};

TEST_P(TimedPressTest, LoadsAfterItsWaitWithTheButtonSquashedAndTheOverlayFading) {
    const TimedPress& p = GetParam();
    load(p.scene);
    frames(2);
    click(p.button);
    // Read straight after the click, with no further frames: the squash and the fade flag must
    // both be set by the press itself, not by the load that follows.
    EXPECT_EQ(scaleOf(p.button), p.pressedScale);
    EXPECT_TRUE(nowLoading::canFade(*engine));
    kf::Object* overlay = find("Loading overlay");
    ASSERT_NE(overlay, nullptr);
    // The press itself took one frame of the wait.
    const double waited = secondsUntilSceneChange(p.wait + 1.0) + kStep;
    // A scene that never comes also fails here: the helper's -1 plus one step is far from any wait
    // in the table.
    EXPECT_NEAR(waited, p.wait, kStep + 1e-6);
    EXPECT_EQ(engine->activeSceneName(), p.next);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, TimedPressTest,
    ::testing::Values(TimedPress{"menu", "MenuButton_01", 2.5, "levelselect", {6.8f, 0.001f, 2.2f}},
                      TimedPress{"modeselect", "MenuButton_02", 2.5, "levelselect", {6.8f, 0.001f, 2.2f}},
                      TimedPress{"quit", "MenuButton_02", 0.5, "menu", {6.8f, 0.001f, 2.2f}}));

// The overlay is both transparent and parked below y = 0 until a press lifts it. The two samples
// fall about 0.25 s and 0.55 s after the click, so the fade has to be partway at the first and
// complete at the second.
TEST_F(SceneFlowTest, TheOverlayIsOpaqueHalfASecondIntoTheWait) {
    load("menu");
    frames(2);
    auto alpha = [&] { return find("Loading overlay")->get<kf::MeshRenderer>()->material().colour.a; };
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_LT(find("Loading overlay")->transform().position().y, 0.0f);
    click("MenuButton_01");
    EXPECT_GT(find("Loading overlay")->transform().position().y, 0.0f);
    simulate(0.25);
    EXPECT_GT(alpha(), 0.3f);
    EXPECT_LT(alpha(), 0.8f);
    simulate(0.3);
    EXPECT_EQ(alpha(), 1.0f);
}

TEST_F(SceneFlowTest, TheNextSceneStartsWithItsOverlayHiddenAndTheFlagCleared) {
    load("menu");
    // Set by hand, without a press, to stand for a fade left on by the scene before. The flag is
    // reached through the engine, so it can outlive a scene; the next scene's first frame has to
    // clear it.
    nowLoading::canFade(*engine) = true;
    load("quit");
    frames(1);
    EXPECT_FALSE(nowLoading::canFade(*engine));
    EXPECT_EQ(find("Loading overlay")->get<kf::MeshRenderer>()->material().colour.a, 0.0f);
}

TEST_F(SceneFlowTest, HeldBackKeyOnTheMenuStartsARoutineEachFrameAndLoadsTheQuitPanelOnce) {
    load("menu");
    frames(2);
    const std::size_t before = engine->routines().runningCount();
    const std::uint64_t loads = engine->scenesLoaded();
    // No key-up is ever sent, so the key counts as held through every frame that follows, across
    // the scene change as well.
    input.next(kf::ScriptedInput::keyDown(kf::Key::Escape));
    frames(5);
    // One return routine per frame the key is held (the fade adds one of its own).
    EXPECT_EQ(engine->routines().runningCount(), before + 5 + 1);
    // The five frames already run belong to the wait, which counts from the first routine, started
    // in the first of them.
    const double waited = secondsUntilSceneChange(2.0) + 5 * kStep;
    EXPECT_NEAR(waited, 0.5, kStep + 1e-6);
    EXPECT_EQ(engine->activeSceneName(), "quit");
    frames(30);  // the key is still held: the quit panel has no back key of its own
    // The other four routines were due one to four frames after the first. Thirty frames outlast
    // them, so a count of exactly one shows that none loaded the panel again.
    EXPECT_EQ(engine->scenesLoaded(), loads + 1);
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(SceneFlowTest, BackPressedAgainOnTheQuitPanelQuits) {
    load("quit");
    frames(1);
    // Here the key goes down while the quit panel shows, and quitting is requested within that
    // frame. A key still held from the menu, as in the test above, does not quit.
    input.next(kf::ScriptedInput::keyDown(kf::Key::Escape));
    frames(1);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(SceneFlowTest, QuitButtonEndsTheApplicationAtOnce) {
    load("quit");
    frames(1);
    click("MenuButton_01");
    EXPECT_TRUE(engine->quitRequested());
}

struct LinkPress {
    const char* scene;
    const char* button;
    // A pointer to member, so one table entry can both read the expected default address and
    // overwrite the running game's setting.
    std::string kf::GameSettings::*address;
    glm::vec3 pressed, released;  // zero: no squash
};

class LinkTest : public SceneFlowTest, public ::testing::WithParamInterface<LinkPress> {};

TEST_P(LinkTest, OpensItsAddressHalfASecondLater) {
    const LinkPress& p = GetParam();
    load(p.scene);
    frames(2);
    const glm::vec3 rest = scaleOf(p.button);
    click(p.button);
    if (p.pressed != glm::vec3(0.0f)) {
        EXPECT_EQ(scaleOf(p.button), p.pressed);
    }
    // The press used one frame, so this stops one step short of 0.5 s, where nothing may have
    // opened yet. The two steps after it end one step past 0.5 s, where the link must have.
    simulate(0.5 - 2 * kStep);
    EXPECT_TRUE(device->openedUrls().empty());
    simulate(2 * kStep);
    ASSERT_EQ(device->openedUrls().size(), 1u);
    EXPECT_EQ(device->openedUrls()[0], kf::GameSettings{}.*p.address);
    // A button with no squash must still have the scale it had before the click; the others settle
    // at their listed released scale.
    EXPECT_EQ(scaleOf(p.button), p.pressed != glm::vec3(0.0f) ? p.released : rest);
    EXPECT_EQ(engine->activeSceneName(), p.scene);
}

TEST_P(LinkTest, ALinkNothingOpensIsToldOnScreen) {
    const LinkPress& p = GetParam();
    load(p.scene);
    frames(2);
    // Changed after the scene has loaded, so the test passes only if the address is read at the
    // press or later.
    auto* settings = engine->service<kf::GameSettings>();
    ASSERT_NE(settings, nullptr);
    settings->*p.address = "ftp://example.com/game";  // only web and store links open
    // The menu shows a refused link in the same notice object that sharing uses; the quit panel
    // has its own.
    const std::string notice = std::string(p.scene) == "menu" ? "Share notice" : "Link notice";
    EXPECT_FALSE(find(notice)->activeSelf());
    click(p.button);
    simulate(0.6);
    EXPECT_TRUE(device->openedUrls().empty());
    ASSERT_TRUE(find(notice)->activeSelf());
    EXPECT_EQ(find(notice)->get<kf::ui::Text>()->text, menu::kLinkRefused);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTest,
    ::testing::Values(LinkPress{"menu", "MenuButton_02", &kf::GameSettings::storePageUrl, {}, {}},
                      LinkPress{"menu", "MenuButton_03", &kf::GameSettings::moreGamesUrl, {}, {}},
                      LinkPress{"menu", "MenuButton_05", &kf::GameSettings::privacyPolicyUrl, {}, {}},
                      LinkPress{"quit", "MenuButton_03", &kf::GameSettings::storePageUrl, {6.4f, 0.001f, 2.0f}, {6.0f, 0.001f, 1.8f}},
                      LinkPress{"quit", "moregames", &kf::GameSettings::moreGamesQuitUrl, {14.0f, 0.001f, 9.0f}, {13.0f, 0.001f, 9.0f}}));

TEST_F(SceneFlowTest, ShareSendsTheBodyAndShowsTheDevicesNotice) {
    load("menu");
    frames(2);
    EXPECT_FALSE(find("Share notice")->activeSelf());
    click("MenuButton_06");
    frames(1);  // the share waits for the end of a frame
    ASSERT_EQ(device->sharedTexts().size(), 1u);
    EXPECT_EQ(device->sharedTexts()[0], kf::GameSettings{}.shareBody);
    EXPECT_TRUE(find("Share notice")->activeSelf());
    // The notice takes itself down again; no press closes it.
    simulate(2.1);
    EXPECT_FALSE(find("Share notice")->activeSelf());
}

TEST_F(SceneFlowTest, OnlyTheFirstTouchCountsAndOnlyInTheFrameItEnds) {
    load("menu");
    frames(2);
    const glm::vec2 play = screenPoint("MenuButton_01");
    const glm::vec2 rate = screenPoint("MenuButton_02");
    input.next(kf::ScriptedInput::touchDown(0, rate));
    input.next(kf::ScriptedInput::touchDown(1, play));
    frames(1);
    input.next(kf::ScriptedInput::touchUp(1, play));  // the second finger lifts over play
    frames(1);
    // A press on play would have set this flag at once, so false means the second finger's lift
    // was ignored.
    EXPECT_FALSE(nowLoading::canFade(*engine));
    frames(3);  // the first finger rests: nothing
    input.next(kf::ScriptedInput::touchUp(0, rate));
    frames(1);
    simulate(0.6);
    // 0.6 s outlasts the link's half-second wait. Exactly one address means the first finger's
    // lift counted, and counted once.
    EXPECT_EQ(device->openedUrls().size(), 1u);
    EXPECT_FALSE(nowLoading::canFade(*engine));
}

TEST_F(SceneFlowTest, ATapOnTheBoardBetweenButtonsDoesNothing) {
    load("menu");
    frames(2);
    input.next(kf::ScriptedInput::touchDown(0, {10.0f, 10.0f}));
    frames(1);
    input.next(kf::ScriptedInput::touchUp(0, {10.0f, 10.0f}));
    frames(1);
    // Longer than the longest button wait, 2.5 s, so a press taken by mistake would have changed
    // the scene by now.
    simulate(3.0);
    EXPECT_EQ(engine->activeSceneName(), "menu");
    EXPECT_TRUE(device->openedUrls().empty());
}

TEST_F(SceneFlowTest, MenusRunAtFullSpeedAndVolumeAndKeepTheScreenOn) {
    for (const char* scene : {"menu", "quit", "modeselect"}) {
        // All three are put wrong before each load, because the previous menu in the loop has just
        // set them right and would otherwise hide a scene that does not.
        engine->setTimeScale(0.0f);
        engine->service<kf::AudioListenerVolume>()->set(0.2f);
        device->keepScreenAwake(false);
        load(scene);
        frames(1);
        EXPECT_EQ(engine->timeScale(), 1.0f) << scene;
        EXPECT_EQ(engine->service<kf::AudioListenerVolume>()->value(), 1.0f) << scene;
        EXPECT_TRUE(device->screenKeptAwake()) << scene;
    }
}

}  // namespace
}  // namespace keepfall::test
