/*
 * Drives a single-player battle by two class-wide flags, gameOver and victory. awake looks up the
 * scene's objects, start resets the battle and stops the clock, and startGame sets it running and
 * begins the fade to the battle panel. Each update sums both castles' lives, advances the battle
 * time, raises a flag when a castle or goal decides the battle, and opens the matching end panel
 * if it is not yet shown. surrender raises the defeat flag itself, so both ways of losing go
 * through the same panel code.
 */
#include "battle/Manager.h"

#include "battle/CharacterManager.h"
#include "battle/ClockText.h"
#include "battle/Castle.h"
#include "frontend/ads/FullScreenAds.h"
#include "frontend/settings/SettingsPanelState.h"
#include "keys/StoredKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineShared.h"
#include "platform/core/Shown.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace keepfall {

namespace {
// Parts without a Castle or with no lives left add nothing, so a tag that no object carries gives
// 0.
float strengthOf(const kf::Scene& scene, std::string_view tag) {
    float sum = 0.0f;
    for (kf::Object* part : scene.findWithTag(tag))
        if (const Castle* castle = part->get<Castle>(); castle && castle->lives > 0.0f) sum += castle->lives;
    return sum;
}

kf::ui::CanvasGroup* opacityOf(const kf::ObjectRef& o) {
    kf::Object* object = o.get();
    return object ? object->get<kf::ui::CanvasGroup>() : nullptr;
}
}  // namespace

Manager::ClassWide& Manager::classWide(kf::Engine& engine) { return kf::engineShared<ClassWide>(engine); }

void Manager::awake() {
    showHideUnitsButton = scene().find("Show/hide units");
    showHideMinimapButton = scene().find("Show/hide minimap");
    playerCastleStrengthText = scene().find("Player castle strength text");
    enemyCastleStrengthText = scene().find("Enemy castle strength text");
    playerCastleStrengthBar = scene().find("Player castle strength bar");
    enemyCastleStrengthBar = scene().find("Enemy castle strength bar");
    if (kf::Object* camera = scene().find("Minimap camera")) miniMapCamera = camera->get<kf::Camera>();
    StartMenu(engine()) = scene().find("Start panel");
    GameOverMenu = scene().find("Game over panel");
    VictoryMenu = scene().find("Victory panel");
    GamePanel = scene().find("Game panel");
    missionPanel = scene().find("Mission");
}

void Manager::start() {
    if (minimapZoomSlider && miniMapCamera) minimapZoomSlider->setValueWithoutNotify(miniMapCamera->orthographicSize);
    kf::setShown(characterButtons, true);
    kf::setShown(characterButtons2, false);
    // The battle waits at time scale 0 behind the start panel until startGame sets it to 1.
    engine().setTimeScale(0.0f);
    kf::setShown(StartMenu(engine()), true);
    kf::setShown(GameOverMenu, false);
    kf::setShown(VictoryMenu, false);
    kf::setShown(GamePanel, false);
    // These live on the engine, not the scene, so a restarted battle would begin with the last
    // one's result and kills if they were not cleared here.
    gameOver(engine()) = false;
    victory(engine()) = false;
    enemiesKilled(engine()) = 0;
    // Must run before the two start values are copied: they are the divisors for the strength
    // bars.
    GetCastleStrength();
    playerCastleStrengthStart = playerCastleStrength;
    enemyCastleStrengthStart = enemyCastleStrength;
    if (kf::Object* mission = missionPanel.get())
        if (kf::Object* text = mission->findDescendant("Mission text"))
            if (auto* label = text->get<kf::ui::Text>()) label->text = missionText();
    kf::setShown(missionPanel, false);
    timeTicks_ = 0;
    time = 0.0f;
}

std::string Manager::missionText() const {
    if (destroyCastle) return "Destroy castle of the opponent";
    const std::string k = std::to_string(killEnemies), t = std::to_string(timeSeconds);
    if (killEnemies <= 0 && timeSeconds <= 0) return "No mission";
    if (killEnemies <= 0) return "Battle at least " + t + " seconds.";
    if (timeSeconds <= 0) return "Kill " + k + " enemies.";
    return "- Kill " + k + " enemies. \n- Battle at least " + t + " seconds.";
}

// The castle goal is enough by itself, while kill and time goals must both be met when both are
// set. Kills count on reaching the number but time must go past it: with 10 kills and 30 seconds
// asked, 10 kills at exactly 30.0 s do not win yet.
bool Manager::missionAccomplished() const {
    const bool killGoal = killEnemies >= 1, timeGoal = timeSeconds >= 1;
    const bool killsDone = enemiesKilled(engine()) >= killEnemies, timeDone = time > float(timeSeconds);
    return (destroyCastle && enemyCastleStrength <= 0.0f) || (killGoal && timeGoal && killsDone && timeDone) ||
           (!killGoal && timeGoal && timeDone) || (killGoal && !timeGoal && killsDone);
}

void Manager::update() {
    GetCastleStrength();
    showStrength();
    timeTicks_ += engine().clock().deltaTicks;
    time = float(kf::Clock::toSeconds(timeTicks_));
    // A scene with no player castle part sums to 0 and is lost on the first update.
    if (playerCastleStrength <= 0.0f) {
        engine().setTimeScale(0.0f);
        gameOver(engine()) = true;
    }
    if (missionAccomplished()) {
        engine().setTimeScale(0.0f);
        victory(engine()) = true;
    }
    // The flag stays raised, so the shown panel is what keeps the opening, with its ad, from
    // repeating on every update.
    if (gameOver(engine()) && !kf::shown(GameOverMenu)) openDefeatPanel();
    if (victory(engine()) && !kf::shown(VictoryMenu)) openVictoryPanel();
    fadeStartPanel();
    updateMinimap();
    updateUnitCounts();
}

// Does nothing in frames without a victory; otherwise letting go of the record closes the batch
// opened in openVictoryPanel.
void Manager::lateUpdate() { victoryRecord_.reset(); }

void Manager::GetCastleStrength() {
    enemyCastleStrength = strengthOf(scene(), "Enemy Castle");
    playerCastleStrength = strengthOf(scene(), "Player Castle");
}

// The labels cut off the fraction: 0.6 lives left reads "0" although the castle still stands,
// since only a sum of 0 or less counts as fallen.
void Manager::showStrength() {
    auto write = [](const kf::ObjectRef& label, float strength) {
        if (kf::Object* o = label.get())
            if (auto* text = o->get<kf::ui::Text>()) text->text = std::to_string(int(strength));
    };
    write(playerCastleStrengthText, playerCastleStrength);
    write(enemyCastleStrengthText, enemyCastleStrength);
    auto fill = [](const kf::ObjectRef& bar, float share) {
        if (kf::Object* o = bar.get())
            if (auto* image = o->get<kf::ui::Image>()) image->setFillAmount(share);
    };
    // With no part standing at the start the share is 0/0, which the bar shows empty.
    fill(enemyCastleStrengthBar, enemyCastleStrength / enemyCastleStrengthStart);
    fill(playerCastleStrengthBar, playerCastleStrength / playerCastleStrengthStart);
}

// The battle's time and kills, under the end panel's title.
void Manager::showBattleResult(const kf::ObjectRef& panel) {
    kf::Object* o = panel.get();
    kf::Object* label = o ? o->findDescendant(kBattleResultName) : nullptr;
    auto* text = label ? label->get<kf::ui::Text>() : nullptr;
    if (!text) return;
    text->text = "Time " + clockText(int(time)) + "     Kills " + std::to_string(enemiesKilled(engine()));
}

void Manager::openDefeatPanel() {
    kf::setShown(GamePanel, false);
    kf::setShown(GameOverMenu, true);
    showBattleResult(GameOverMenu);
    FullScreenAds::ShowFullScreenAd(engine());
}

void Manager::openVictoryPanel() {
    kf::setShown(GamePanel, false);
    kf::setShown(VictoryMenu, true);
    showBattleResult(VictoryMenu);
    if (kf::KeyValueStore* store = engine().service<kf::KeyValueStore>()) {
        // Opened before the level flag is written, so that the write falls within the record.
        victoryRecord_ = std::make_shared<kf::KeyValueStore::Batch>(*store);
        currentLevel = store->getInt(keys::kCurrentLevelNumber);
        // A current level outside the campaign marks the first level instead.
        store->setInt(keys::savedLevel(keys::isCampaignLevel(currentLevel) ? currentLevel : keys::kFirstLevel), 1);
    }
    FullScreenAds::ShowFullScreenAd(engine());
}

// Each update takes deltaTime times fadespeed off the opacity: at speed 1 and 0.25 s a frame it
// goes 1, 0.75, 0.5, 0.25, 0, and the update after that swaps the panels. A start panel without a
// CanvasGroup is swapped at once.
void Manager::fadeStartPanel() {
    if (!fading) return;
    kf::ui::CanvasGroup* opacity = opacityOf(StartMenu(engine()));
    if (opacity && opacity->alpha() > 0.0f) {
        opacity->setAlpha(opacity->alpha() - deltaTime() * fadespeed);
        return;
    }
    fading = false;
    kf::setShown(StartMenu(engine()), false);
    kf::setShown(GamePanel, true);
}

void Manager::updateMinimap() {
    // showMinimap keeps the player's choice untouched while a panel covers the map, so the map
    // returns as it was.
    const bool covered = kf::shown(StartMenu(engine())) || SettingsPanelState::open(engine()) || kf::shown(GameOverMenu) || kf::shown(VictoryMenu);
    kf::setShown(Minimap, showMinimap && !covered);
}

void Manager::updateUnitCounts() {
    setChildText(unitsLabel, "Player Units  :  " + std::to_string(scene().countWithTag("Knight")) +
                                 "     Enemy Units  :  " + std::to_string(scene().countWithTag("Enemy")));
}

void Manager::setChildText(const kf::ObjectRef& owner, const std::string& text) {
    if (kf::Object* o = owner.get())
        if (auto* label = o->getInChildren<kf::ui::Text>()) label->text = text;
}

void Manager::startGame() {
    playSfx(menuTapSfx);
    engine().setTimeScale(1.0f);
    fading = true;
    // The fading panel's buttons are done with: a second start, or its back.
    if (kf::ui::CanvasGroup* group = opacityOf(StartMenu(engine()))) group->interactable = false;
    if (auto* forces = object().get<CharacterManager>()) forces->addCharacterButtons();
}

void Manager::openMissionPanel() { kf::setShown(missionPanel, true); }

void Manager::endGame() { engine().loadScene("levelselect"); }

void Manager::surrender() {
    // A question still open when the battle ended answers nothing: the result stands.
    if (gameOver(engine()) || victory(engine())) return;
    engine().setTimeScale(0.0f);
    gameOver(engine()) = true;
}

void Manager::restart() { engine().loadScene(engine().activeSceneName()); }

// From the opening state, first row on and second off, presses alternate the two rows. The label
// names the row the next press brings, not the one on show.
void Manager::showHideUnits() {
    kf::Object* first = characterButtons.get();
    if (!first) return;
    first->setActive(!first->activeSelf());
    if (first->activeSelf()) {
        kf::setShown(characterButtons2, false);
        setChildText(showHideUnitsButton, "Click for Tanks");
    } else {
        kf::setShown(characterButtons2, !kf::shown(characterButtons2));
        setChildText(showHideUnitsButton, "Click for Soldiers");
    }
}

void Manager::showHideMinimap() {
    // Set before the flip, so it reads the old value: a map about to be hidden gets "+".
    setChildText(showHideMinimapButton, showMinimap ? "+" : "-");
    showMinimap = !showMinimap;
}

void Manager::setMinimapSize() {
    if (minimapZoomSlider && miniMapCamera) miniMapCamera->orthographicSize = minimapZoomSlider->value();
}

void Manager::playSfx(const kf::AudioClipPtr& clip) {
    auto* source = object().get<kf::AudioSource>();
    if (!source) return;
    // A tap while the source is still playing does not start it again.
    source->setClip(clip);
    if (!source->isPlaying()) source->play();
}

}  // namespace keepfall
