#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/store/KeyValueStore.h"

namespace kf {
class Engine;
class Camera;
class AudioSource;
namespace ui {
class Slider;
}
}  // namespace kf

namespace keepfall {

class CharacterManager;

// Runs one single-player battle from its start panel to its end: the mission,
// both castles' strength, the battle clock, defeat and victory, the end
// panels, the won level in the store, and the buttons of the battle panel.
// Sits on the object named "Manager" with the player forces.
class Manager : public kf::ComponentOf<Manager> {
public:
    // Scene values.
    kf::AudioClipPtr menuTapSfx;
    bool destroyCastle = true;
    int killEnemies = 0;   // 0 or less: no kill goal
    int timeSeconds = 0;   // 0 or less: no time goal
    kf::ObjectRef characterButtons;   // first unit-button row (soldiers)
    kf::ObjectRef characterButtons2;  // second row (tanks)
    float fadespeed = 1.0f;           // start-panel opacity lost per second
    kf::ObjectRef Minimap;
    kf::Ref<kf::ui::Slider> minimapZoomSlider;
    kf::ObjectRef unitsLabel;
    bool showMinimap = true;

    // Found when the scene loads.
    kf::ObjectRef showHideUnitsButton, showHideMinimapButton;
    kf::ObjectRef playerCastleStrengthText, enemyCastleStrengthText;
    kf::ObjectRef playerCastleStrengthBar, enemyCastleStrengthBar;
    kf::Ref<kf::Camera> miniMapCamera;
    kf::ObjectRef GameOverMenu, VictoryMenu, GamePanel, missionPanel;

    float playerCastleStrengthStart = 0.0f, enemyCastleStrengthStart = 0.0f;
    float playerCastleStrength = 0.0f, enemyCastleStrength = 0.0f;
    float time = 0.0f;  // battle time in seconds, scaled clock (follows timeTicks_)
    bool fading = false;
    int currentLevel = 0;

    // The end panels' label for the battle's time and kills.
    static constexpr const char* kBattleResultName = "Battle result";

    // Class-wide: one value per engine for its whole run, read by the shop and the touch controls.
    struct ClassWide {
        int enemiesKilled = 0;
        bool gameOver = false;
        bool victory = false;
        kf::ObjectRef StartMenu;  // "Start panel", with an opacity
    };
    static ClassWide& classWide(kf::Engine& engine);
    static int& enemiesKilled(kf::Engine& engine) { return classWide(engine).enemiesKilled; }
    static bool& gameOver(kf::Engine& engine) { return classWide(engine).gameOver; }
    static bool& victory(kf::Engine& engine) { return classWide(engine).victory; }
    static kf::ObjectRef& StartMenu(kf::Engine& engine) { return classWide(engine).StartMenu; }

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    // Bound to the battle's buttons.
    void startGame();
    void openMissionPanel();
    void endGame();
    void surrender();
    void restart();
    void showHideUnits();
    void showHideMinimap();
    void setMinimapSize();

    void GetCastleStrength();
    void playSfx(const kf::AudioClipPtr& clip);
    // The text shown on the mission panel for this battle's goals.
    std::string missionText() const;
    // Whether the battle's goals are met now (the castle, the kills, the time).
    bool missionAccomplished() const;

private:
    void showStrength();
    void openDefeatPanel();
    void openVictoryPanel();
    void showBattleResult(const kf::ObjectRef& panel);
    void fadeStartPanel();
    void updateMinimap();
    void updateUnitCounts();
    void setChildText(const kf::ObjectRef& owner, const std::string& text);

    // The battle time counted in clock ticks: summing float frame times drifts,
    // and a 30-second goal would then be met at exactly 30 s of play.
    std::int64_t timeTicks_ = 0;
    // Open from the update that finds the victory to the late update of that frame: the
    // level flag and what else the battle's end stores in that frame (the shop's award)
    // are kept as one record or not at all. Shared only so that the component stays
    // copyable; no copy is made while one is open.
    std::shared_ptr<kf::KeyValueStore::Batch> victoryRecord_;
};

}  // namespace keepfall
