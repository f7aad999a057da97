// The settings panel on its own: the first-start reset, loading and applying
// every stored option, and the widgets' operations.
#include <gtest/gtest.h>

#include "frontend/camera/CamController.h"
#include "frontend/settings/Settings.h"
#include "platform/audio/AudioListenerVolume.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/support/EngineFixture.h"

namespace keepfall::test {
namespace {

using Options = kf::QualityOptions;

// Runs the real Settings component in a small scene built by hand, with services the tests can
// inspect. The constructor hands the engine shared store, quality, render and volume objects and
// registers the scene "panel", whose build() runs at each load. A test fills the store and sets
// clearOnStart first, then calls start(), and afterwards compares the store, the services and the
// widgets. A stored camMoveSpeed other than zero marks the settings as already saved; without it
// the defaults are written over the setting keys.
class SettingsTest : public kf::test::EngineFixture {
protected:
    SettingsTest() {
        engine.provide<kf::KeyValueStore>(store);
        engine.provide<kf::QualitySettings>(quality);
        engine.provide<kf::RenderSettings>(render);
        engine.provide<kf::AudioListenerVolume>(volume);
        addScene("panel", [this](kf::Engine& e) { build(e); });
    }

    // A panel with every widget at its scene value (the defaults the reset writes).
    void build(kf::Engine& e) {
        // Nothing here sets the four tab panels on Settings, though the tab test reads them from
        // it. The component finds them itself, so keep these objects and their names in step with
        // it.
        kf::Object& canvas = kf::ui::canvas(e.scene(), "Canvas");
        Settings& s = canvas.add<Settings>();
        s.clearStoreOnStart = clearOnStart;
        kf::Object& content = kf::ui::element(canvas, "Settings menu content", kf::ui::Placement::fill());
        for (const char* name : {"General panel", "Music panel", "Lighting panel", "Camera panel"})
            kf::ui::element(content, name, kf::ui::Placement::fill());
        // Only the number of options matters to these tests, so each one is labelled "x". The
        // count fixes the valid indices: 3 options give 0 to 2.
        auto dropdown = [&](const char* name, int n) {
            return kf::ObjectRef(&kf::ui::dropdown(content, name, {}, std::vector<std::string>(std::size_t(n), "x")).object());
        };
        s.qualityDropdown = dropdown("quality", quality->levelCount());
        s.antiAliasingDropdown = dropdown("aa", 4);
        s.VsyncDropdown = dropdown("vsync", 3);
        s.textureQualityDropdown = dropdown("texture", 4);
        s.blendWeightsDropdown = dropdown("blend", 3);
        s.anisotropicFilteringDropdown = dropdown("aniso", 3);
        s.shadowCascadesDropdown = dropdown("cascades", 3);
        s.shadowProjectionDropdown = dropdown("projection", 2);
        auto slider = [&](const char* name, float min, float max, float v) {
            return kf::Ref<kf::ui::Slider>(&kf::ui::slider(content, name, {}, min, max, v));
        };
        // These values become the defaults a reset stores. The shadow distance has a fraction on
        // purpose, so that truncation shows: 40.6 is stored as 40.
        s.brightnessSlider = slider("brightness", 0.1f, 1.0f, 0.4f);
        s.volumeSlider = slider("volume", 0.0f, 1.0f, 0.9f);
        s.shadowDistanceSlider = slider("shadow", 10.0f, 150.0f, 40.6f);
        s.camMoveSpeedSlider = slider("move", 5.0f, 80.0f, 30.0f);
        s.camZoomSpeedSlider = slider("zoom", 1.0f, 20.0f, 5.0f);
        s.camMouseSensitivitySlider = slider("sens", 0.1f, 10.0f, 2.0f);
        s.camClampAngleSlider = slider("clamp", 10.0f, 90.0f, 80.0f);
        kf::ui::element(canvas, "Shop", kf::ui::Placement::fill());
        // The lookup has to follow the creation of "Shop" in the line above, or there would be
        // nothing to find.
        s.UnitShop = scene().find("Shop");
    }
    // Loads the panel and runs the one frame in which Settings resets or loads its options, so
    // results can be checked straight after. Every call builds a new panel: use the reference from
    // the latest call.
    Settings& start() {
        load("panel");
        frames(1);
        return *scene().findObjectOfType<Settings>();
    }
    // The widgets sit in the closed panel: look among hidden objects too.
    int dropdownValue(const std::string& name) {
        for (kf::Object* o : scene().objects())
            if (o->name() == name) return o->get<kf::ui::Dropdown>()->value();
        // The failure is recorded without stopping the test, and -1 is no valid index, so the
        // caller's comparison fails as well.
        ADD_FAILURE() << "no dropdown " << name;
        return -1;
    }

    std::shared_ptr<kf::MemoryStore> store = std::make_shared<kf::MemoryStore>();
    std::shared_ptr<kf::QualitySettings> quality = std::make_shared<kf::QualitySettings>();
    std::shared_ptr<kf::RenderSettings> render = std::make_shared<kf::RenderSettings>();
    std::shared_ptr<kf::AudioListenerVolume> volume = std::make_shared<kf::AudioListenerVolume>();
    // Copied into Settings by build(), so it has an effect only when set before start().
    bool clearOnStart = false;
};

TEST_F(SettingsTest, AFreshStoreGetsEveryDefaultAndNothingElseIsTouched) {
    store->setInt("gems", 7);
    // Level and preset are copied before start(), because loading the settings writes to the same
    // quality object.
    const int level = quality->level();
    const Options preset = *quality;
    start();
    EXPECT_EQ(store->getInt("QualityLevel"), level);
    EXPECT_EQ(store->getInt("AntiAliasing"), preset.antiAliasing);
    EXPECT_EQ(store->getInt("Vsync"), preset.vSyncCount);
    EXPECT_EQ(store->getInt("textureQuality"), preset.masterTextureLimit);
    EXPECT_FLOAT_EQ(store->getFloat("ambientLight"), 0.4f);
    EXPECT_FLOAT_EQ(store->getFloat("volume"), 0.9f);
    EXPECT_EQ(store->getInt("shadowDistance"), 40);  // the slider's 40.6, truncated
    // The store holds the dropdown's index, not the cascade count: 0, 2 and 4 cascades become 0, 1
    // and 2.
    EXPECT_EQ(store->getInt("shadowCascades"), preset.shadowCascades / 2);
    EXPECT_FLOAT_EQ(store->getFloat("camMoveSpeed"), 30.0f);
    EXPECT_FLOAT_EQ(store->getFloat("camClampAngle"), 80.0f);
    // These three defaults are fixed indices, unlike the options above that are compared with the
    // preset.
    EXPECT_EQ(store->getInt("blendWeights"), 1);          // two bones
    EXPECT_EQ(store->getInt("anisotropicFiltering"), 1);  // enabled
    EXPECT_EQ(store->getInt("shadowProjection"), 1);      // stable fit
    EXPECT_EQ(store->getInt("gems"), 7);
    // ... and loaded back into the engine and the camera.
    EXPECT_FLOAT_EQ(CamController::movespeed(engine), 30.0f);
    EXPECT_FLOAT_EQ(volume->value(), 0.9f);
    EXPECT_FLOAT_EQ(render->ambientLight.r, 0.4f);
    EXPECT_FLOAT_EQ(quality->shadowDistance, 40.0f);
}

// The stored move speed of 12 is what keeps the reset away. The single options must also win over
// the preset of level 1, so they have to be applied after it.
TEST_F(SettingsTest, StoredSettingsAreAppliedAndNotReset) {
    store->setFloat("camMoveSpeed", 12.0f);
    store->setInt("QualityLevel", 1);
    store->setInt("AntiAliasing", 4);
    store->setInt("blendWeights", 2);
    store->setInt("anisotropicFiltering", 2);
    store->setInt("shadowCascades", 2);
    store->setInt("shadowProjection", 0);
    store->setInt("shadowDistance", 55);
    store->setFloat("ambientLight", 0.7f);
    store->setFloat("volume", 0.25f);
    start();
    EXPECT_FLOAT_EQ(store->getFloat("camMoveSpeed"), 12.0f);
    EXPECT_FLOAT_EQ(CamController::movespeed(engine), 12.0f);
    EXPECT_EQ(quality->level(), 1);
    EXPECT_EQ(quality->antiAliasing, 4);
    // Anti-aliasing is stored as a sample count while the dropdown holds an index: 4 samples is
    // entry 2. Cascades are stored as the index itself, so a stored 2 means 4 cascades.
    EXPECT_EQ(dropdownValue("aa"), 2);
    EXPECT_EQ(quality->blendWeights, Options::BlendWeights::FourBones);
    EXPECT_EQ(quality->anisotropicFiltering, Options::AnisotropicFiltering::ForceEnable);
    EXPECT_EQ(quality->shadowCascades, 4);
    EXPECT_EQ(dropdownValue("cascades"), 2);
    EXPECT_EQ(quality->shadowProjection, Options::ShadowProjection::CloseFit);
    EXPECT_FLOAT_EQ(quality->shadowDistance, 55.0f);
    // One stored number sets red, green and blue alike, with alpha kept at 1.
    EXPECT_EQ(render->ambientLight, glm::vec4(0.7f, 0.7f, 0.7f, 1.0f));
    EXPECT_FLOAT_EQ(volume->value(), 0.25f);
}

// The volume is the witness here: 0.1 would survive if the zero counted as a saved speed, but the
// reset replaces it.
TEST_F(SettingsTest, AMoveSpeedOfZeroCountsAsNeverStored) {
    store->setFloat("camMoveSpeed", 0.0f);
    store->setFloat("volume", 0.1f);
    start();
    EXPECT_FLOAT_EQ(store->getFloat("volume"), 0.9f);  // back to the default
}

// The wipe comes before the check for saved settings. The stored 12 is gone by then, so the
// defaults are written and the speed ends at 30.
TEST_F(SettingsTest, ClearStoreOnStartWipesProgressToo) {
    clearOnStart = true;
    store->setFloat("camMoveSpeed", 12.0f);
    store->setInt("SavedLevel1", 1);
    start();
    EXPECT_FALSE(store->hasKey("SavedLevel1"));
    EXPECT_FLOAT_EQ(store->getFloat("camMoveSpeed"), 30.0f);
}

TEST_F(SettingsTest, ValuesOutsideTheirListsLeaveTheEngineOptionAsItWas) {
    // Without a saved move speed the reset would overwrite the odd values below before they were
    // ever read.
    store->setFloat("camMoveSpeed", 12.0f);
    store->setInt("blendWeights", 7);
    store->setInt("shadowProjection", 5);
    store->setInt("AntiAliasing", 6);
    store->setInt("QualityLevel", quality->level());  // the same preset comes back
    const Options before = *quality;
    start();
    EXPECT_EQ(quality->blendWeights, before.blendWeights);
    EXPECT_EQ(quality->shadowProjection, before.shadowProjection);
    EXPECT_EQ(quality->antiAliasing, 6);   // applied as the sample count
    EXPECT_EQ(dropdownValue("aa"), 0);     // the dropdown left as it was
}

// The second start() finds the move speed of 30 saved by the first, so it loads 37 from the store
// instead of resetting to 40.
TEST_F(SettingsTest, ShadowDistanceIsUsedAtOnceButStoredTruncated) {
    Settings& s = start();
    // Moving the slider without a notification leaves the explicit SetShadowDistance() call as the
    // only thing that can apply the value.
    s.shadowDistanceSlider->setValueWithoutNotify(37.8f);
    s.SetShadowDistance();
    EXPECT_FLOAT_EQ(quality->shadowDistance, 37.8f);
    EXPECT_EQ(store->getInt("shadowDistance"), 37);
    start();
    EXPECT_FLOAT_EQ(quality->shadowDistance, 37.0f);
}

// The arguments are dropdown indices: AntiAliasing(3) gives 8 samples and SetShadowCascades(2)
// gives 4 cascades. SetQuality() comes last because a new preset brings its own values for these
// options, and the player's choices must be put back over them.
TEST_F(SettingsTest, AQualityChangeKeepsThePlayersOwnChoices) {
    Settings& s = start();
    s.AntiAliasing(3);
    s.VSync(0);
    s.TextureQuality(2);
    s.SetBlendWeights(0);
    s.SetAnisotropicFiltering(0);
    s.SetShadowCascades(2);
    s.SetShadowProjection(0);
    s.SetQuality(quality->levelCount() - 1);
    EXPECT_EQ(quality->level(), quality->levelCount() - 1);
    EXPECT_EQ(store->getInt("QualityLevel"), quality->levelCount() - 1);
    EXPECT_EQ(quality->antiAliasing, 8);
    EXPECT_EQ(quality->vSyncCount, 0);
    EXPECT_EQ(quality->masterTextureLimit, 2);
    EXPECT_EQ(quality->blendWeights, Options::BlendWeights::OneBone);
    EXPECT_EQ(quality->anisotropicFiltering, Options::AnisotropicFiltering::Disable);
    EXPECT_EQ(quality->shadowCascades, 4);
    EXPECT_EQ(quality->shadowProjection, Options::ShadowProjection::CloseFit);
    EXPECT_EQ(dropdownValue("aa"), 3);
    EXPECT_EQ(dropdownValue("texture"), 2);
}

// Mute() also moves the slider to zero, so widget and sound agree. SetVolume() takes its value
// from the slider, which is why the slider is moved first.
TEST_F(SettingsTest, MuteThenTheSliderRestoresSound) {
    Settings& s = start();
    s.Mute();
    EXPECT_EQ(volume->value(), 0.0f);
    EXPECT_EQ(s.volumeSlider->value(), 0.0f);
    s.volumeSlider->setValueWithoutNotify(0.6f);
    s.SetVolume();
    EXPECT_FLOAT_EQ(volume->value(), 0.6f);
    EXPECT_FLOAT_EQ(store->getFloat("volume"), 0.6f);
}

TEST_F(SettingsTest, ThePanelStartsClosedOnItsGeneralTabAndTheTabsShowOneAtATime) {
    Settings& s = start();
    EXPECT_FALSE(Settings::open(engine));
    EXPECT_TRUE(s.generalPanel->activeSelf());
    EXPECT_FALSE(s.musicPanel->activeSelf());
    // Two switches in a row show that a tab closes whichever was open before it, not just the
    // general one.
    s.CameraPanelActive();
    EXPECT_FALSE(s.generalPanel->activeSelf());
    EXPECT_TRUE(s.cameraPanel->activeSelf());
    s.LightningPanelActive();
    EXPECT_FALSE(s.cameraPanel->activeSelf());
    EXPECT_TRUE(s.lightingPanel->activeSelf());
}

// Outside a duel the time scale goes from 1 to 0 on opening, stays 0 after
// closeSettingsStartMenu() and returns to 1 only with closeSettingsMenu(). In a duel it is 1
// throughout.
TEST_F(SettingsTest, OpeningPausesExceptInADuel) {
    for (bool duel : {false, true}) {
        Settings& s = start();
        s.multiplayer = duel;
        // Each round starts from running time, so a pause seen below comes from opening the panel.
        engine.setTimeScale(1.0f);
        s.openSettingsMenu();
        EXPECT_TRUE(Settings::open(engine));
        EXPECT_FALSE(s.UnitShop->activeSelf());
        EXPECT_EQ(engine.timeScale(), duel ? 1.0f : 0.0f);
        s.closeSettingsStartMenu();
        EXPECT_FALSE(Settings::open(engine));
        EXPECT_TRUE(s.UnitShop->activeSelf());
        EXPECT_EQ(engine.timeScale(), duel ? 1.0f : 0.0f);
        s.openSettingsMenu();
        s.closeSettingsMenu();
        EXPECT_EQ(engine.timeScale(), 1.0f);
    }
}

}  // namespace
}  // namespace keepfall::test
