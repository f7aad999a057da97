// The front end inside the battle scene: the pause rule, the music that plays
// on, the listener volume between menus and the settings panel, and the
// camera's zoom at the stored speed.
#include <gtest/gtest.h>

#include "frontend/ads/ScriptedAdvertising.h"
#include "frontend/camera/CameraZoom.h"
#include "platform/ui/EventSystem.h"
#include "frontend/music/musicPlayerAlwaysAlive.h"
#include "platform/audio/AudioListenerVolume.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/KeyValueStore.h"
#include "tests/frontend/FrontEndFixture.h"

namespace keepfall::test {
namespace {

using Kind = ScriptedAdvertising::AdEvent::Kind;

// Plays the real battle scene and the menus around it by clicks, keys and frames, then reads what
// the player would notice: the time scale, the panels shown, the listener volume and the camera
// distance. Time stands still behind the start panel, so a test that needs a running battle clicks
// Start first. Several tests go through more than one scene load, because what they check is which
// state a load resets and which it keeps.
class BattleFrontEndTest : public GameTest {
protected:
    void pressBack() { pressKey(kf::Key::Escape); }
    // The panel must be found even while hidden, since this is also asked after the battle has
    // resumed.
    bool paused() { return find("Pause panel")->activeSelf(); }
    float volume() { return engine->service<kf::AudioListenerVolume>()->value(); }
};

TEST_F(BattleFrontEndTest, BackPausesOnlyARunningBattle) {
    // Installed before the load, so that the request made by pausing is logged.
    auto& ads = ScriptedAdvertising::install(*engine);
    load("scene1");
    frames(2);
    ASSERT_EQ(engine->timeScale(), 0.0f);  // behind the start panel
    click("Start");
    ASSERT_EQ(engine->timeScale(), 1.0f);
    pressBack();
    EXPECT_TRUE(paused());
    EXPECT_EQ(engine->timeScale(), 0.0f);
    EXPECT_EQ(ads.count(Kind::FullScreenAsked), 1u);
    pressBack();  // already paused: nothing more
    EXPECT_EQ(ads.count(Kind::FullScreenAsked), 1u);
    click("Continue");
    EXPECT_FALSE(paused());
    EXPECT_EQ(engine->timeScale(), 1.0f);
}

TEST_F(BattleFrontEndTest, HomeFromThePauseLeavesTimeStillUntilTheMenuRestoresIt) {
    load("scene1");
    frames(2);
    click("Start");
    pressBack();
    click("Home");
    EXPECT_EQ(engine->activeSceneName(), "menu");
    // The pause had set the scale to 0, and Home itself does not resume the battle, so a menu that
    // failed to restore it would stand frozen.
    EXPECT_EQ(engine->timeScale(), 1.0f);
}

TEST_F(BattleFrontEndTest, ReplayLoadsTheSameBattleAgain) {
    load("scene1");
    frames(2);
    // The scene name is the same before and after a replay, so only the load counter can prove
    // that the battle was built again.
    const std::uint64_t loads = engine->scenesLoaded();
    click("Start");
    pressBack();
    click("Replay");
    EXPECT_EQ(engine->activeSceneName(), "scene1");
    EXPECT_EQ(engine->scenesLoaded(), loads + 1);
}

TEST_F(BattleFrontEndTest, TheMusicPlayerIsMadeOnceAndPlaysOnAcrossScenes) {
    load("splash");
    frames(2);
    // Includes the same scene twice in a row and a battle between menus, each a chance to make a
    // second player.
    for (const char* scene : {"menu", "menu", "quit", "scene1", "menu"}) {
        load(scene);
        frames(2);
    }
    std::size_t players = 0;
    // Counted by name over all objects, as a lookup by name would hide a duplicate.
    for (kf::Object* o : engine->scene().objects())
        if (o->name() == musicPlayerAlwaysAlive::kPlayerName) ++players;
    EXPECT_EQ(players, 1u);
    kf::Object* player = find(musicPlayerAlwaysAlive::kPlayerName);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->persistent());
    auto* source = player->get<kf::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    source->setEnabled(false);  // a component that silences the source has an effect for one frame at most
    frames(1);
    EXPECT_TRUE(source->enabled());
}

TEST_F(BattleFrontEndTest, MenusRestoreFullVolumeAndTheSettingsPanelAppliesTheStoredOne) {
    load("scene1");
    frames(2);  // the first panel start writes the defaults
    click("SettingsButton");
    click("MusicTab");
    click("MuteButton");
    EXPECT_EQ(volume(), 0.0f);
    // Muting changes both the listener and the stored setting at once.
    EXPECT_EQ(store->getFloat("volume"), 0.0f);
    load("menu");
    frames(1);
    // The menu raises only the listener; the stored 0 is untouched, which is why the next battle
    // is silent again.
    EXPECT_EQ(volume(), 1.0f);
    load("scene1");
    frames(1);
    EXPECT_EQ(volume(), 0.0f);
}

TEST_F(BattleFrontEndTest, TheSettingsPanelPausesTheBattleAndClosingResumesOrKeepsItWaiting) {
    load("scene1");
    frames(2);
    EXPECT_FALSE(find("Settings menu content")->activeSelf());
    click("StartSettingsButton");  // from the start panel
    EXPECT_TRUE(find("Settings menu content")->activeSelf());
    EXPECT_FALSE(find("Unit shop")->activeSelf());
    click("CloseSettings");
    EXPECT_EQ(engine->timeScale(), 0.0f);  // still waiting behind the start panel
    EXPECT_TRUE(find("Unit shop")->activeSelf());
    click("Start");
    simulate(3.0);  // the start panel fades out
    // Now opened from a running battle, so closing must bring the scale back to 1 instead of
    // leaving it at 0.
    click("SettingsButton");
    EXPECT_EQ(engine->timeScale(), 0.0f);
    click("CloseSettings");
    EXPECT_EQ(engine->timeScale(), 1.0f);
}

TEST_F(BattleFrontEndTest, TheTouchLayoutIsThereOnlyOnATouchScreen) {
    load("scene1");
    EXPECT_EQ(find("Mobile"), nullptr);
    // Set before the second load, so that the scene is built with the touch screen already known.
    engine->screen().touchScreen = true;
    load("scene1");
    EXPECT_NE(find("Mobile"), nullptr);
    EXPECT_NE(find("Deploy units button"), nullptr);
}

TEST_F(BattleFrontEndTest, TheWheelZoomsTheBattleCameraAtTheStoredZoomSpeed) {
    store->setFloat("camMoveSpeed", 30.0f);  // settings stored before: not reset to the defaults
    store->setFloat("camZoomSpeed", 8.0f);
    load("scene1");
    frames(2);
    click("Start");
    simulate(1.0);
    const CameraZoom& zoom = *engine->scene().findObjectOfType<CameraZoom>();
    const float before = *zoom.distance();
    const glm::vec2 field{640.0f, 330.0f};  // between the castles, clear of the panels
    // The wheel is ignored over the interface, so a panel moved onto this point fails here and not
    // as a puzzling zoom distance.
    ASSERT_TRUE(engine->service<kf::ui::EventSystem>()->raycastAll(field).empty());
    for (const float notches : {1.0f, 1.0f, -1.0f}) {
        input.next(kf::ScriptedInput::mouseMove(field));
        kf::InputEvent scroll{kf::InputEvent::Type::Scroll};
        scroll.scroll = notches;
        input.next(scroll);
        frames(1);
    }
    // Two notches in and one out leave one notch in, at 8 units a notch.
    EXPECT_NEAR(*zoom.distance(), before - 8.0f, 1e-3f);
}

}  // namespace
}  // namespace keepfall::test
