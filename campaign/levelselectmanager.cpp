/*
 * Turns taps on the level menu into scene loads and page switches. A tap is matched by the
 * button's name: a level button first writes its level to the store, then starts a routine that
 * plays the tap sound, waits, makes the advert calls and loads the battle scene. Page buttons
 * switch the shown group at once, and their routine only animates the button. The duel button
 * takes the same route as a level, with another scene and nothing stored.
 */
#include "campaign/levelselectmanager.h"

#include <array>
#include <charconv>

#include "keys/StoredKeys.h"
#include "frontend/ads/ReklamScript.h"
#include "frontend/menus/MenuRoutines.h"
#include "frontend/menus/TapSound.h"
#include "frontend/nowLoading.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

namespace {
constexpr std::string_view kBattleScene = "scene1";
constexpr std::string_view kDuelMenu = "Start Menu";
constexpr std::string_view kMainMenu = "menu";
constexpr std::string_view kDuelButton = "multiplayer";
constexpr std::array<std::string_view, 3> kPageButtons = {"Page1", "Page2", "Page3"};
}  // namespace

// Exactly two characters must follow the prefix, both digits. For MenuButton_07 from_chars reads
// 07 as 7 and stops at the end; for MenuButton_7x it stops after the 7, so the end check refuses
// the name.
std::optional<int> levelselectmanager::levelOfButton(std::string_view name) {
    const std::string_view prefix = kLevelButtonPrefix;
    if (name.size() != prefix.size() + 2 || !name.starts_with(prefix)) return std::nullopt;
    int level = 0;
    const char* digits = name.data() + prefix.size();
    const auto [end, error] = std::from_chars(digits, digits + 2, level);
    if (error != std::errc() || end != digits + 2 || !keys::isCampaignLevel(level)) return std::nullopt;
    return level;
}

// Pads to two digits, because levelOfButton refuses MenuButton_5.
std::string levelselectmanager::buttonName(int level) {
    return std::string(kLevelButtonPrefix) + (level < 10 ? "0" : "") + std::to_string(level);
}

void levelselectmanager::onTap(const std::string& name) {
    if (const std::optional<int> level = levelOfButton(name)) {
        chooseLevel(*level);
        startRoutine(loadLevel());
        return;
    }
    for (int page = 1; page <= int(kPageButtons.size()); ++page)
        if (name == kPageButtons[std::size_t(page - 1)]) {
            showPage(page);
            startRoutine(PageChange());
            return;
        }
    if (name == kDuelButton) startRoutine(loadMP());
}

void levelselectmanager::onBackHeld() { startRoutine(quitLevel(std::string(kMainMenu))); }

// Writes the level as text and as a number under two keys, which must be kept in step.
void levelselectmanager::chooseLevel(int level) {
    kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    if (!store) return;
    store->setString(keys::kCurrentLevel, std::to_string(level));
    store->setInt(keys::kCurrentLevelNumber, level);
}

void levelselectmanager::showPage(int page) {
    const std::array<kf::ObjectRef*, 3> pages{&Buttons1, &Buttons2, &Buttons3};
    for (int k = 1; k <= int(pages.size()); ++k)
        kf::setShown(*pages[std::size_t(k - 1)], k == page);
}

kf::Routine levelselectmanager::loadLevel() { return loadAfterAd(std::string(kBattleScene)); }

kf::Routine levelselectmanager::loadMP() { return loadAfterAd(std::string(kDuelMenu)); }

// The scene name is taken by value, since the routine still needs it after the wait, when the
// caller's string is gone.
kf::Routine levelselectmanager::loadAfterAd(std::string scene) {
    playSfx(*this, menuTapSfx);
    // A pressed level button stays large until the scene changes.
    menu::setScale(objectTapped, kLevelPressedScale);
    nowLoading::canFade(engine()) = true;
    co_await kf::seconds(kWait);
    ReklamScript::BannerGizle(engine());
    ReklamScript::ShowFullScreenAd(engine());
    engine().loadScene(scene);
}

kf::Routine levelselectmanager::PageChange() {
    playSfx(*this, menuTapSfx);
    // The button pressed now settles back, even if another is tapped meanwhile.
    const kf::ObjectRef pressed = objectTapped;
    menu::setScale(pressed, kPagePressedScale);
    co_await kf::seconds(kWait);
    menu::setScale(pressed, kPageScale);
}

kf::Routine levelselectmanager::quitLevel(std::string scene) { return menu::quitLevel(*this, menuTapSfx, std::move(scene)); }

}  // namespace keepfall
