#pragma once
#include <string>
#include <string_view>

// Every key the game keeps in the persistent key-value store. Header-only on
// purpose: the battle layer writes the level flags and reads the unit flags
// without linking the campaign.
namespace keepfall::keys {

inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 75;

// Progress and identity.
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";         // string, the level to play
inline constexpr std::string_view kCurrentLevelNumber = "CurrentLevell";  // int, the same number
inline constexpr std::string_view kSavedLevelPrefix = "SavedLevel";       // int flag per won level
inline constexpr std::string_view kGems = "gems";                         // int, gem balance
inline constexpr std::string_view kUnitPrefix = "unit";                   // int flag per unlocked unit type
inline constexpr std::string_view kUsername = "Username";                 // string, duel display name
inline constexpr std::string_view kCamera = "camera";                     // int, camera quarter-turn record
inline constexpr std::string_view kFirstBattleHint = "firstBattleHint";   // int flag, the newcomer's hint shown

// Settings panel.
inline constexpr std::string_view kQualityLevel = "QualityLevel";
inline constexpr std::string_view kAntiAliasing = "AntiAliasing";
inline constexpr std::string_view kVsync = "Vsync";
inline constexpr std::string_view kTextureQuality = "textureQuality";
inline constexpr std::string_view kBlendWeights = "blendWeights";
inline constexpr std::string_view kAnisotropicFiltering = "anisotropicFiltering";
inline constexpr std::string_view kShadowDistance = "shadowDistance";
inline constexpr std::string_view kShadowCascades = "shadowCascades";
inline constexpr std::string_view kShadowProjection = "shadowProjection";
inline constexpr std::string_view kAmbientLight = "ambientLight";
inline constexpr std::string_view kVolume = "volume";
inline constexpr std::string_view kCamMoveSpeed = "camMoveSpeed";
inline constexpr std::string_view kCamZoomSpeed = "camZoomSpeed";
inline constexpr std::string_view kCamMouseSensitivity = "camMouseSensitivity";
inline constexpr std::string_view kCamClampAngle = "camClampAngle";
inline constexpr std::string_view kCameraShake = "cameraShake";  // int flag, a blast shakes the camera; on when missing

// "SavedLevel1" ... "SavedLevel75".
inline std::string savedLevel(int level) { return std::string(kSavedLevelPrefix) + std::to_string(level); }
// "unit0", "unit1", ...
inline std::string unitFlag(int index) { return std::string(kUnitPrefix) + std::to_string(index); }

inline bool isCampaignLevel(int level) { return level >= kFirstLevel && level <= kLastLevel; }

}  // namespace keepfall::keys
