/*
 * Moves the settings between the store, the engine's services and the panel's widgets. At the
 * start of a scene the stored values go to the engine and the widgets, after the store has been
 * filled from the engine's options and the sliders if it needs it. The handlers bound to the
 * widgets go the other way and write both store and engine. awake() has to fetch the store first,
 * since the loading methods use it without a check of their own. The open menu is kept per engine,
 * not in this component, and opening or closing it also sets the time scale and the unit shop.
 */
#include "frontend/settings/Settings.h"

#include <array>
#include <cmath>

#include <spdlog/spdlog.h>

#include "keys/StoredKeys.h"
#include "frontend/camera/CamController.h"
#include "frontend/camera/CameraShake.h"
#include "platform/audio/AudioListenerVolume.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace keepfall {

namespace {

using Options = kf::QualityOptions;

// The anti-aliasing dropdown lists these sample counts in this order.
constexpr std::array<int, 4> kSampleCounts{0, 2, 4, 8};
// In this table and the two below, an entry's position is both the stored number and the
// dropdown's index, so reordering entries changes what values already stored mean. kSampleCounts
// differs: there the sample count itself is stored.
constexpr std::array<Options::BlendWeights, 3> kBlendWeights{Options::BlendWeights::OneBone, Options::BlendWeights::TwoBones,
                                                             Options::BlendWeights::FourBones};
constexpr std::array<Options::AnisotropicFiltering, 3> kFiltering{
    Options::AnisotropicFiltering::Disable, Options::AnisotropicFiltering::Enable, Options::AnisotropicFiltering::ForceEnable};
constexpr std::array<Options::ShadowProjection, 2> kProjections{Options::ShadowProjection::CloseFit,
                                                                Options::ShadowProjection::StableFit};

// The index of a value in one of the tables above, or -1.
template <typename T, std::size_t N>
int indexOf(const std::array<T, N>& table, T value) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == value) return int(i);
    return -1;
}

// The array is passed only so that N can be deduced; its contents are not read.
template <typename T, std::size_t N>
bool inTable(const std::array<T, N>&, int index) {
    return index >= 0 && std::size_t(index) < N;
}

// A missing slider reads as 0, so callers need no check.
float valueOf(const kf::Ref<kf::ui::Slider>& slider) { return slider ? slider->value() : 0.0f; }

// Set without notifying, so that showing a stored value does not run the widget's handler and
// write it back.
void show(const kf::Ref<kf::ui::Slider>& slider, float value) {
    if (slider) slider->setValueWithoutNotify(value);
}

// The reference is to the object that carries the dropdown, so the component is looked up each
// time; a missing object or component is skipped.
void show(const kf::ObjectRef& dropdownObject, int index) {
    if (kf::Object* o = dropdownObject.get())
        if (auto* dropdown = o->get<kf::ui::Dropdown>()) dropdown->setValueWithoutNotify(index);
}

}  // namespace

kf::QualitySettings* Settings::quality() const { return engine().service<kf::QualitySettings>(); }

// The store is looked up once and kept, ready for start(). The handlers bound to the widgets test
// it themselves and change nothing in the store while it is null.
void Settings::awake() {
    store_ = engine().service<kf::KeyValueStore>();
    if (!store_) spdlog::error("the settings panel has no store: settings are neither loaded nor kept");
}

void Settings::start() {
    if (store_) {
        // A move speed of 0 is taken as the sign of a store not yet filled in. The settings keys
        // are then written without deleting anything else.
        if (clearStoreOnStart) resetSettings(true);
        else if (store_->getFloat(keys::kCamMoveSpeed) == 0.0f) resetSettings(false);
        loadCameraValues();
        // The level goes first among the graphics settings because setLevel replaces the single
        // options; the calls below then put the player's stored choices over the preset.
        applyQualityLevel();
        applyAnisotropicFiltering();
        applyBlendWeights();
        applyAntiAliasing();
        applyVsync();
        applyTextureQuality();
        applyAmbientLight();
        applyVolume();
        applyShadowDistance();
        applyShadowCascades();
        applyShadowProjection();
        applyCameraShake();
    }
    // Outside the store check, so the pages and the menu are found and hidden even when no
    // settings can be loaded.
    findPanels();
}

void Settings::onDestroy() {
    // The container goes with this scene: the panel counts as closed until the next one starts.
    settingsMenu(engine()) = {};
}

// The general page is found but not hidden, which leaves it as the page on view when the menu is
// opened. The menu itself is hidden last, after its reference has been put in the per-engine state
// that setOpen uses.
void Settings::findPanels() {
    generalPanel = scene().find("General panel");
    musicPanel = scene().find("Music panel");
    lightingPanel = scene().find("Lighting panel");
    cameraPanel = scene().find("Camera panel");
    kf::setShown(musicPanel, false);
    kf::setShown(lightingPanel, false);
    kf::setShown(cameraPanel, false);
    settingsMenu(engine()) = scene().find("Settings menu content");
    kf::setShown(settingsMenu(engine()), false);
}

// The defaults are whatever the engine and the sliders hold at this moment, so start() calls this
// before the apply methods overwrite them. The camera shake key is not written; a missing one
// counts as on.
void Settings::resetSettings(bool clearStore) {
    if (!store_) return;
    kf::KeyValueStore& s = *store_;
    // Progress, gems and unlocked units live in the same store, so this wipes them along with the
    // settings.
    if (clearStore) s.deleteAll();
    if (const kf::QualitySettings* q = quality()) {
        s.setInt(keys::kQualityLevel, q->level());
        s.setInt(keys::kAntiAliasing, q->antiAliasing);
        s.setInt(keys::kVsync, q->vSyncCount);
        s.setInt(keys::kTextureQuality, q->masterTextureLimit);
    }
    s.setFloat(keys::kAmbientLight, valueOf(brightnessSlider));
    s.setFloat(keys::kVolume, valueOf(volumeSlider));
    s.setInt(keys::kShadowDistance, int(std::trunc(valueOf(shadowDistanceSlider))));
    // Half the cascade count is stored because it doubles as the dropdown's index: 0, 2 and 4
    // cascades become 0, 1 and 2, and applyShadowCascades doubles the number again.
    if (const kf::QualitySettings* q = quality()) s.setInt(keys::kShadowCascades, q->shadowCascades / 2);
    s.setFloat(keys::kCamMoveSpeed, valueOf(camMoveSpeedSlider));
    s.setFloat(keys::kCamZoomSpeed, valueOf(camZoomSpeedSlider));
    s.setFloat(keys::kCamMouseSensitivity, valueOf(camMouseSensitivitySlider));
    s.setFloat(keys::kCamClampAngle, valueOf(camClampAngleSlider));
    if (const kf::QualitySettings* q = quality()) {
        // An engine value missing from its table gives -1 and leaves that key as it was.
        if (int i = indexOf(kBlendWeights, q->blendWeights); i >= 0) s.setInt(keys::kBlendWeights, i);
        if (int i = indexOf(kFiltering, q->anisotropicFiltering); i >= 0) s.setInt(keys::kAnisotropicFiltering, i);
        if (int i = indexOf(kProjections, q->shadowProjection); i >= 0) s.setInt(keys::kShadowProjection, i);
    }
}

// CamController hands out references, so each assignment changes the camera's own value, and the
// slider is then set from that value. store_ must not be null here.
void Settings::loadCameraValues() {
    CamController::movespeed(engine()) = store_->getFloat(keys::kCamMoveSpeed);
    show(camMoveSpeedSlider, CamController::movespeed(engine()));
    CamController::zoomSpeed(engine()) = store_->getFloat(keys::kCamZoomSpeed);
    show(camZoomSpeedSlider, CamController::zoomSpeed(engine()));
    CamController::mouseSensitivity(engine()) = store_->getFloat(keys::kCamMouseSensitivity);
    show(camMouseSensitivitySlider, CamController::mouseSensitivity(engine()));
    CamController::clampAngle(engine()) = store_->getFloat(keys::kCamClampAngle);
    show(camClampAngleSlider, CamController::clampAngle(engine()));
}

void Settings::applyQualityLevel() {
    const int level = store_->getInt(keys::kQualityLevel);
    if (kf::QualitySettings* q = quality()) q->setLevel(level, true);
    show(qualityDropdown, level);
}

// The store holds a sample count, not an index: 4 goes to the engine as 4 and selects entry 2 of
// the dropdown. A count outside the table still reaches the engine, but the dropdown stays as it
// is.
void Settings::applyAntiAliasing() {
    const int samples = store_->getInt(keys::kAntiAliasing);
    if (kf::QualitySettings* q = quality()) q->antiAliasing = samples;
    if (int i = indexOf(kSampleCounts, samples); i >= 0) show(antiAliasingDropdown, i);
}

void Settings::applyVsync() {
    const int vsync = store_->getInt(keys::kVsync);
    if (kf::QualitySettings* q = quality()) q->vSyncCount = vsync;
    show(VsyncDropdown, vsync);
}

void Settings::applyTextureQuality() {
    const int limit = store_->getInt(keys::kTextureQuality);
    if (kf::QualitySettings* q = quality()) q->masterTextureLimit = limit;
    show(textureQualityDropdown, limit);
}

// An index outside the table leaves both the engine and the dropdown untouched; filtering and
// shadow projection are treated the same way.
void Settings::applyBlendWeights() {
    const int i = store_->getInt(keys::kBlendWeights);
    if (!inTable(kBlendWeights, i)) return;
    if (kf::QualitySettings* q = quality()) q->blendWeights = kBlendWeights[std::size_t(i)];
    show(blendWeightsDropdown, i);
}

void Settings::applyAnisotropicFiltering() {
    const int i = store_->getInt(keys::kAnisotropicFiltering);
    if (!inTable(kFiltering, i)) return;
    if (kf::QualitySettings* q = quality()) q->anisotropicFiltering = kFiltering[std::size_t(i)];
    show(anisotropicFilteringDropdown, i);
}

void Settings::applyShadowDistance() {
    const int distance = store_->getInt(keys::kShadowDistance);
    if (kf::QualitySettings* q = quality()) q->shadowDistance = float(distance);
    show(shadowDistanceSlider, float(distance));
}

void Settings::applyShadowCascades() {
    const int half = store_->getInt(keys::kShadowCascades);
    if (kf::QualitySettings* q = quality()) q->shadowCascades = 2 * half;
    show(shadowCascadesDropdown, half);
}

void Settings::applyShadowProjection() {
    const int i = store_->getInt(keys::kShadowProjection);
    if (!inTable(kProjections, i)) return;
    if (kf::QualitySettings* q = quality()) q->shadowProjection = kProjections[std::size_t(i)];
    show(shadowProjectionDropdown, i);
}

// One brightness fills red, green and blue, so the light is always a neutral grey: 0.5 gives {0.5,
// 0.5, 0.5, 1}.
void Settings::applyAmbientLight() {
    const float v = store_->getFloat(keys::kAmbientLight);
    if (auto* render = engine().service<kf::RenderSettings>()) render->ambientLight = {v, v, v, 1.0f};
    show(brightnessSlider, v);
}

void Settings::applyVolume() {
    const float v = store_->getFloat(keys::kVolume);
    if (auto* volume = engine().service<kf::AudioListenerVolume>()) volume->set(v);
    show(volumeSlider, v);
}

// Only the toggle is set, as the wish itself is read through CameraShake::wanted.
void Settings::applyCameraShake() {
    if (cameraShakeToggle) cameraShakeToggle->setIsOnWithoutNotify(CameraShake::wanted(engine()));
}

// Covers the options kept in QualitySettings, apart from the level. Brightness and volume belong
// to other services and are not applied again. A new quality option with its own key needs a line
// here, or choosing a preset would drop the player's value.
void Settings::reapplyPlayerChoices() {
    applyBlendWeights();
    applyAntiAliasing();
    applyVsync();
    applyTextureQuality();
    applyAnisotropicFiltering();
    applyShadowDistance();
    applyShadowCascades();
    applyShadowProjection();
}

void Settings::SetQuality(int qualityLevel) {
    if (!store_) return;
    store_->setInt(keys::kQualityLevel, qualityLevel);
    if (kf::QualitySettings* q = quality()) q->setLevel(qualityLevel, true);
    // The preset replaced every option: the player's own choices go back on top.
    reapplyPlayerChoices();
}

// The argument is the dropdown's index: 3 stores 8 samples. An index outside the table stores
// nothing, and the engine is given the count already stored.
void Settings::AntiAliasing(int antiAliasingOptions) {
    if (!store_) return;
    if (inTable(kSampleCounts, antiAliasingOptions))
        store_->setInt(keys::kAntiAliasing, kSampleCounts[std::size_t(antiAliasingOptions)]);
    if (kf::QualitySettings* q = quality()) q->antiAliasing = store_->getInt(keys::kAntiAliasing);
}

void Settings::VSync(int vsync) {
    if (!store_) return;
    store_->setInt(keys::kVsync, vsync);
    if (kf::QualitySettings* q = quality()) q->vSyncCount = vsync;
}

void Settings::TextureQuality(int textureQuality) {
    if (!store_) return;
    store_->setInt(keys::kTextureQuality, textureQuality);
    if (kf::QualitySettings* q = quality()) q->masterTextureLimit = textureQuality;
}

// The index is stored as it comes, but the engine takes it only if the table has it.
void Settings::SetBlendWeights(int weights) {
    if (!store_) return;
    store_->setInt(keys::kBlendWeights, weights);
    if (kf::QualitySettings* q = quality(); q && inTable(kBlendWeights, weights))
        q->blendWeights = kBlendWeights[std::size_t(weights)];
}

void Settings::SetAnisotropicFiltering(int Filtering) {
    if (!store_) return;
    store_->setInt(keys::kAnisotropicFiltering, Filtering);
    if (kf::QualitySettings* q = quality(); q && inTable(kFiltering, Filtering))
        q->anisotropicFiltering = kFiltering[std::size_t(Filtering)];
}

// The argument is half the cascade count, as stored: 2 sets 4 cascades.
void Settings::SetShadowCascades(int cascades) {
    if (!store_) return;
    store_->setInt(keys::kShadowCascades, cascades);
    if (kf::QualitySettings* q = quality()) q->shadowCascades = 2 * cascades;
}

void Settings::SetShadowProjection(int projection) {
    if (!store_) return;
    store_->setInt(keys::kShadowProjection, projection);
    if (kf::QualitySettings* q = quality(); q && inTable(kProjections, projection))
        q->shadowProjection = kProjections[std::size_t(projection)];
}

void Settings::SetAmbientLight() {
    if (!store_) return;
    const float v = valueOf(brightnessSlider);
    if (auto* render = engine().service<kf::RenderSettings>()) render->ambientLight = {v, v, v, 1.0f};
    store_->setFloat(keys::kAmbientLight, v);
}

void Settings::SetVolume() {
    if (!store_) return;
    const float v = valueOf(volumeSlider);
    if (auto* volume = engine().service<kf::AudioListenerVolume>()) volume->set(v);
    store_->setFloat(keys::kVolume, v);
}

// The level before muting is not remembered: 0 replaces it in the store, so later scenes start
// silent until the slider is moved.
void Settings::Mute() {
    if (!store_) return;
    if (auto* volume = engine().service<kf::AudioListenerVolume>()) volume->set(0.0f);
    store_->setFloat(keys::kVolume, 0.0f);
    show(volumeSlider, 0.0f);
}

void Settings::SetShadowDistance() {
    if (!store_) return;
    const float distance = valueOf(shadowDistanceSlider);
    if (kf::QualitySettings* q = quality()) q->shadowDistance = distance;
    // The engine has just taken the exact distance, while the store keeps whole units: 47.8 is
    // stored as 47.
    store_->setInt(keys::kShadowDistance, int(std::trunc(distance)));
}

// The slider's value goes into CamController first and is stored from there, so both hold the same
// number. The three camera handlers below work alike.
void Settings::SetCamMoveSpeed() {
    if (!store_) return;
    CamController::movespeed(engine()) = valueOf(camMoveSpeedSlider);
    store_->setFloat(keys::kCamMoveSpeed, CamController::movespeed(engine()));
}

void Settings::SetCamZoomSpeed() {
    if (!store_) return;
    CamController::zoomSpeed(engine()) = valueOf(camZoomSpeedSlider);
    store_->setFloat(keys::kCamZoomSpeed, CamController::zoomSpeed(engine()));
}

void Settings::SetCamMouseSensitivity() {
    if (!store_) return;
    CamController::mouseSensitivity(engine()) = valueOf(camMouseSensitivitySlider);
    store_->setFloat(keys::kCamMouseSensitivity, CamController::mouseSensitivity(engine()));
}

void Settings::SetCamClampAngle() {
    if (!store_) return;
    CamController::clampAngle(engine()) = valueOf(camClampAngleSlider);
    store_->setFloat(keys::kCamClampAngle, CamController::clampAngle(engine()));
}

void Settings::SetCameraShake(bool on) {
    // Nothing is sent to the engine, so without a store the toggle has no effect.
    if (store_) store_->setInt(keys::kCameraShake, on ? 1 : 0);
}

void Settings::showOnly(const kf::ObjectRef& panel) {
    for (const kf::ObjectRef* p : {&generalPanel, &musicPanel, &lightingPanel, &cameraPanel}) kf::setShown(*p, *p == panel);
}

void Settings::GeneralPanelActive() { showOnly(generalPanel); }
void Settings::MusicPanelActive() { showOnly(musicPanel); }
void Settings::LightningPanelActive() { showOnly(lightingPanel); }
void Settings::CameraPanelActive() { showOnly(cameraPanel); }

// In a duel the time scale passed in is ignored, while the menu and the shop still change. The
// shop is always given the opposite state of the menu, so the two are not shown together.
void Settings::setOpen(bool open, float timeScale) {
    if (!multiplayer) engine().setTimeScale(timeScale);
    kf::setShown(settingsMenu(engine()), open);
    kf::setShown(UnitShop, !open);
}

void Settings::openSettingsMenu() { setOpen(true, 0.0f); }
void Settings::closeSettingsMenu() { setOpen(false, 1.0f); }
// Closes the menu but leaves single-player time at 0, where closeSettingsMenu sets it running at
// 1.
void Settings::closeSettingsStartMenu() { setOpen(false, 0.0f); }

}  // namespace keepfall
