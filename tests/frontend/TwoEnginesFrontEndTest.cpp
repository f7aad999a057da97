// Two game engines in one process keep their front ends apart: the open
// settings panel, the camera's speeds, the advertising and the music of one
// never reach the other, and one engine going leaves the other's intact.
#include <gtest/gtest.h>

#include <string>

#include "frontend/ads/FullScreenAds.h"
#include "frontend/ads/ReklamScript.h"
#include "frontend/ads/ScriptedAdvertising.h"
#include "frontend/camera/CamController.h"
#include "frontend/music/musicPlayerAlwaysAlive.h"
#include "frontend/settings/SettingsPanelState.h"
#include "platform/audio/AudioSource.h"
#include "platform/console/InterfaceProbe.h"
#include "tests/support/TwoEngines.h"

namespace keepfall::test {
namespace {

using Kind = ScriptedAdvertising::AdEvent::Kind;

// Drives two complete engines side by side and checks that what happens in one does not show in
// the other. TwoEngines holds a master and a client, each with its own engine, store and scripted
// input. Tests set up the stores or advertising first, load a scene on both with loadBoth(), then
// act on one side and look at both. Frames always step the pair together, so a leak between them
// has the chance to appear.
class TwoEnginesFrontEnd : public ::testing::Test {
protected:
    void loadBoth(const std::string& scene) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(two.master.engine->loadSceneNow(scene));
        ASSERT_TRUE(two.client.engine->loadSceneNow(scene));
        two.frames(2);
    }
    // A primary click on one engine's interface element; both engines step.
    void click(EngineSide& side, const std::string& name) {
        kf::Object* o = side.scene().find(name);
        ASSERT_NE(o, nullptr) << name;
        // The element needs a point on the screen to be clicked, so a failure here is reported
        // with its name before any input is sent.
        const auto p = kf::interfacePoint(*o);
        ASSERT_TRUE(p) << name;
        side.input.next(kf::ScriptedInput::mouseMove(*p));
        side.input.next(kf::ScriptedInput::mouseDown(*p));
        // Press and release fall in separate frames, so the interface sees the button go down and
        // then up. The other engine steps too but gets no input.
        two.frame();
        side.input.next(kf::ScriptedInput::mouseUp(*p));
        two.frame();
    }
    static bool shown(const EngineSide& side, const char* name) {
        const kf::Object* o = side.scene().find(name);
        // Counts an object as hidden when a parent is inactive, and also when no object has the
        // name.
        return o && o->activeInHierarchy();
    }
    static std::size_t musicPlayers(const EngineSide& side) {
        std::size_t players = 0;
        // Counts by name instead of using find(), which would not reveal a second player.
        for (kf::Object* o : side.scene().objects())
            if (o->name() == musicPlayerAlwaysAlive::kPlayerName) ++players;
        return players;
    }

    TwoEngines two;
};

TEST_F(TwoEnginesFrontEnd, OneSettingsPanelOpenCoversOnlyItsOwnBattle) {
    loadBoth("scene1");
    click(two.master, "StartSettingsButton");
    EXPECT_TRUE(SettingsPanelState::open(*two.master.engine));
    // The same question is put to both engines, since a flag shared by the process would answer
    // true for each.
    EXPECT_FALSE(SettingsPanelState::open(*two.client.engine));
    EXPECT_FALSE(shown(two.master, "Unit shop"));  // covered by the panel
    EXPECT_TRUE(shown(two.client, "Unit shop"));
    // The client's panel, opened and closed meanwhile, leaves the master's open.
    click(two.client, "StartSettingsButton");
    click(two.client, "CloseSettings");
    EXPECT_FALSE(SettingsPanelState::open(*two.client.engine));
    EXPECT_TRUE(SettingsPanelState::open(*two.master.engine));
    click(two.master, "CloseSettings");
    EXPECT_FALSE(SettingsPanelState::open(*two.master.engine));
    // Seeing the shop again also proves that the earlier hidden result was not just a missing
    // object.
    EXPECT_TRUE(shown(two.master, "Unit shop"));
}

TEST_F(TwoEnginesFrontEnd, EachCameraKeepsTheSpeedOfItsOwnStore) {
    // Speeds are stored before loading, because the scene reads them as it starts. They differ
    // from each other, so a shared value would fail at least one check.
    two.master.store->setFloat("camMoveSpeed", 12.0f);
    two.client.store->setFloat("camMoveSpeed", 40.0f);
    loadBoth("scene1");
    EXPECT_FLOAT_EQ(CamController::movespeed(*two.master.engine), 12.0f);
    EXPECT_FLOAT_EQ(CamController::movespeed(*two.client.engine), 40.0f);
    // A battle loaded again on one engine reads only its own store.
    two.client.store->setFloat("camMoveSpeed", 25.0f);
    ASSERT_TRUE(two.client.engine->loadSceneNow("scene1"));
    two.frames(2);
    EXPECT_FLOAT_EQ(CamController::movespeed(*two.client.engine), 25.0f);
    EXPECT_FLOAT_EQ(CamController::movespeed(*two.master.engine), 12.0f);
}

TEST_F(TwoEnginesFrontEnd, EachEngineKeepsItsAdvertisingAndItOutlivesTheOtherEngine) {
    // Installed before the scene loads, so that each side's recorder catches the banner created
    // during loading.
    ScriptedAdvertising& masterAds = ScriptedAdvertising::install(*two.master.engine);
    ScriptedAdvertising& clientAds = ScriptedAdvertising::install(*two.client.engine);
    loadBoth("splash");
    for (const EngineSide* side : {&two.master, &two.client}) {
        const ReklamScript* live = ReklamScript::instance(*side->engine).get();
        ASSERT_NE(live, nullptr);
        // The instance must belong to the engine it was asked for, not merely exist.
        EXPECT_EQ(&live->engine(), side->engine.get());
        EXPECT_EQ(side->scene().findObjectsOfType<ReklamScript>().size(), 1u);
    }
    EXPECT_EQ(masterAds.count(Kind::BannerCreated), 1u);
    EXPECT_EQ(clientAds.count(Kind::BannerCreated), 1u);
    FullScreenAds::ShowFullScreenAd(*two.client.engine);
    EXPECT_EQ(clientAds.count(Kind::FullScreenAsked), 1u);
    EXPECT_EQ(masterAds.count(Kind::FullScreenAsked), 0u);

    // Destroys the master's engine while the client's lives on. From here only the client is used:
    // masterAds is not read again and no frames are stepped for the pair.
    two.master.engine.reset();
    FullScreenAds::ShowFullScreenAd(*two.client.engine);
    // One request from before the master went and one after it make 2.
    EXPECT_EQ(clientAds.count(Kind::FullScreenAsked), 2u);
    ASSERT_NE(ReklamScript::instance(*two.client.engine).get(), nullptr);
    ReklamScript::BannerGizle(*two.client.engine);
    EXPECT_EQ(clientAds.count(Kind::BannerHidden), 1u);
}

// Two scenes are loaded in turn, yet each engine must end with exactly one player that is still
// playing: none lost in the change of scene, and none added by it.
TEST_F(TwoEnginesFrontEnd, EachEngineHasOneMusicPlayerOfItsOwn) {
    loadBoth("splash");
    loadBoth("menu");
    for (const EngineSide* side : {&two.master, &two.client}) {
        EXPECT_EQ(musicPlayers(*side), 1u);
        const kf::Object* player = side->scene().find(musicPlayerAlwaysAlive::kPlayerName);
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->get<kf::AudioSource>()->isPlaying());
    }
}

}  // namespace
}  // namespace keepfall::test
