#pragma once
#include "frontend/settings/SettingsPanelState.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class KeyValueStore;
class QualitySettings;
namespace ui {
class Dropdown;
class Slider;
class Toggle;
}  // namespace ui
}  // namespace kf

namespace keepfall {

// The settings panel of the battle scenes: graphics quality, ambient
// brightness, volume and camera settings, each kept in the store and applied
// again whenever a scene with the panel starts. The panel's container is the
// class-wide `settingsMenu` ("Settings menu content"); shown means open. In
// the single-player battle opening it pauses the game; in a duel
// (`multiplayer`) the time scale is left alone.
//
// The engine options are the kf::QualitySettings, kf::RenderSettings and
// kf::AudioListenerVolume services; a missing one is skipped.
class Settings : public kf::ComponentOf<Settings>, public SettingsPanelState {
public:
    bool multiplayer = false;
    kf::ObjectRef UnitShop;
    // Development switch: clear the whole store and write the defaults at every start.
    bool clearStoreOnStart = false;

    // Objects carrying the dropdowns.
    kf::ObjectRef qualityDropdown, antiAliasingDropdown, VsyncDropdown, textureQualityDropdown, blendWeightsDropdown,
        anisotropicFilteringDropdown, shadowCascadesDropdown, shadowProjectionDropdown;
    kf::Ref<kf::ui::Slider> brightnessSlider, volumeSlider, shadowDistanceSlider, camMoveSpeedSlider,
        camZoomSpeedSlider, camMouseSensitivitySlider, camClampAngleSlider;
    kf::Ref<kf::ui::Toggle> cameraShakeToggle;
    // Found by name when the scene starts.
    kf::ObjectRef generalPanel, musicPanel, lightingPanel, cameraPanel;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Bound to the panel's widgets.
    void SetQuality(int qualityLevel);
    void AntiAliasing(int antiAliasingOptions);
    void VSync(int vsync);
    void TextureQuality(int textureQuality);
    void SetBlendWeights(int weights);
    void SetAnisotropicFiltering(int Filtering);
    void SetShadowCascades(int cascades);
    void SetShadowProjection(int projection);
    void SetAmbientLight();
    void SetVolume();
    void Mute();
    void SetShadowDistance();
    void SetCamMoveSpeed();
    void SetCamZoomSpeed();
    void SetCamMouseSensitivity();
    void SetCamClampAngle();
    void SetCameraShake(bool on);
    void GeneralPanelActive();
    void MusicPanelActive();
    void LightningPanelActive();
    void CameraPanelActive();
    void openSettingsMenu();
    void closeSettingsMenu();
    void closeSettingsStartMenu();

    // Writes every settings key from the engine's options and the widgets.
    void resetSettings(bool clearStore);

private:
    kf::QualitySettings* quality() const;
    void loadCameraValues();
    // Each applies the stored value to the engine and shows it on its widget.
    void applyQualityLevel();
    void applyAntiAliasing();
    void applyVsync();
    void applyTextureQuality();
    void applyBlendWeights();
    void applyAnisotropicFiltering();
    void applyShadowDistance();
    void applyShadowCascades();
    void applyShadowProjection();
    void applyAmbientLight();
    void applyVolume();
    void applyCameraShake();
    void reapplyPlayerChoices();
    void findPanels();
    void showOnly(const kf::ObjectRef& panel);
    void setOpen(bool open, float timeScale);

    kf::KeyValueStore* store_ = nullptr;
};

}  // namespace keepfall
