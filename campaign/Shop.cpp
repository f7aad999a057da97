/*
 * Builds the list of unit types, sells the locked ones and pays the battle's award, with balance
 * and unlock flags kept in the key-value store. start needs a CharacterManager in the scene; it
 * fills the list and selects type 0. A click on an entry runs changeSelection, which decides
 * whether the unlock button can be pressed; unlock then buys the remembered selection and runs
 * changeSelection again to redraw. Meanwhile update accrues the defeat award and pays one award
 * when the battle ends. Balance and flags are read from the store at each use, so no field can
 * disagree with it.
 */
#include "campaign/Shop.h"

#include <algorithm>

#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "battle/UnitText.h"
#include "keys/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/Shown.h"
#include "platform/nav/NavAgent.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace keepfall {

namespace {
const glm::vec4 kWhite{1.0f};
const glm::vec4 kLockedEntry{0.7f, 0.7f, 0.7f, 1.0f};

void setChildText(const kf::ObjectRef& owner, const std::string& text) {
    if (kf::Object* o = owner.get())
        if (auto* label = o->getInChildren<kf::ui::Text>()) label->text = text;
}

void setText(const kf::Ref<kf::ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}


// Recurses through the whole tree below root, so from changeSelection it turns off every outline
// under the shop, not just those of list entries.
void disableOutlines(kf::Object& root) {
    for (kf::ui::Outline* outline : root.getAll<kf::ui::Outline>()) outline->setEnabled(false);
    for (kf::Object* child : root.transform().children()) disableOutlines(*child);
}
}  // namespace

// Without a CharacterManager there is nothing to list, so the shop removes its own object and
// skips the rest of the setup.
void Shop::start() {
    manager = scene().findObjectOfType<CharacterManager>();
    if (!manager) {
        scene().destroy(object());
        return;
    }
    initializeShop();
    updateGemsLabel();
    closePanel();
    kf::setShown(gemLabel, false);
}

void Shop::update() {
    // Time counts only while the game is not paused: at gemAmount 0.5, 60 seconds of battle accrue
    // 30 gems.
    if (engine().timeScale() > 0.0f) gems += deltaTime() * gemAmount;
    // The end flags are polled each frame; assignedGems keeps the award from being paid again on
    // the next one.
    if (!assignedGems) payAward();
    const kf::Object* startPanel = Manager::StartMenu(engine()).get();
    const kf::Object* button = unitsButton.get();
    if (startPanel && !startPanel->activeSelf() && button && button->activeSelf()) kf::setShown(unitsButton, false);
}

void Shop::payAward() {
    // Victory first: a frame that flags both pays the victory award.
    if (Manager::victory(engine())) {
        addGems(gemsVictory);
        assignedGems = true;
    } else if (Manager::gameOver(engine())) {
        // The fraction is dropped before the cap applies: with a maximum of 30, 12.8 accrued gems
        // pay 12 and 37.9 pay 30.
        addGems(std::min(int(gems), maxDefeatGems));
        assignedGems = true;
    }
}

void Shop::initializeShop() {
    if (!manager) return;
    kf::Object* first = nullptr;
    for (int unit = 0; unit < int(manager->troops.size()); ++unit) {
        kf::Object* entry = addEntry(unit);
        if (unit == 0) first = entry;
    }
    // With no troops, first is null; changeSelection accepts that and simply outlines nothing.
    changeSelection(0, first);
}

kf::Object* Shop::addEntry(int unit) {
    if (!shopButton) return nullptr;
    const Troop& troop = manager->troops[std::size_t(unit)];
    kf::Object& entry = scene().instantiate(*shopButton, buttonPanel.get());
    auto* image = entry.get<kf::ui::Image>();
    if (image) image->sprite = troop.buttonImage;
    // A price of 0 or less marks the type as unlocked in the store. This must come before the
    // unlocked checks below, or the entry would be drawn grey with its padlock.
    if (const auto price = priceOf(unit); price && *price < 1)
        if (kf::KeyValueStore* store = engine().service<kf::KeyValueStore>()) store->setInt(keys::unitFlag(unit), 1);
    if (image && !unlocked(unit)) image->colour = kLockedEntry;
    if (kf::Object* lock = entry.findChild(kLockName)) lock->setActive(!unlocked(unit));
    // The name carries the unit index: the click handler turns it back into a number, so renaming
    // an entry breaks its selection.
    entry.setName(std::to_string(unit));
    // The handler holds references, not raw pointers, and tests both, since it may outlive the
    // shop or the entry.
    if (auto* press = entry.get<kf::ui::Button>())
        press->onClick.add([shop = kf::Ref<Shop>(this), pressed = kf::ObjectRef(&entry)] {
            if (!shop || !pressed) return;
            if (const auto index = unitIndexFromName(pressed->name())) shop->changeSelection(*index, pressed.get());
        });
    return &entry;
}

void Shop::changeSelection(int unit, kf::Object* button) {
    selected = unit;
    selectedButton = button;
    // The previous selection is not looked up; all outlines go off first, then the new one goes
    // on, so the order matters.
    disableOutlines(object());
    if (button)
        if (auto* outline = button->get<kf::ui::Outline>()) outline->setEnabled(true);
    showDetails(unit);
    setText(lockedHint, "");
    if (unlocked(unit)) {
        setUnlockButton(false, unlockedColor, "Unlocked");
        kf::setShown(unitPrice, false);
        return;
    }
    // Three cases remain for a locked type. With price 50 and balance 50 or more the button is
    // enabled; with balance 30 it is disabled and the hint names both numbers; without a price it
    // is disabled, with no hint and no price shown.
    const std::optional<std::int32_t> price = priceOf(unit);
    // A type without a price can never be bought.
    if (price && balance() >= *price)
        setUnlockButton(true, unlockableColor, "Unlock unit");
    else
        setUnlockButton(false, lockedColor, "Locked");
    if (price && balance() < *price)
        setText(lockedHint, "Needs " + std::to_string(*price) + " gems, you have " + std::to_string(balance()) +
                                ".\nWin battles to earn more.");
    kf::setShown(unitPrice, bool(price));
    if (price) setChildText(unitPrice, std::to_string(*price));
}

// Reads the figures from the unit's template, so no unit has to be on the field. An early return
// leaves the labels it has not reached with their earlier text.
void Shop::showDetails(int unit) {
    if (!manager || unit < 0 || unit >= int(manager->troops.size())) return;
    const kf::Prefab* unitTemplate = manager->troops[std::size_t(unit)].deployableTroops;
    if (!unitTemplate) return;
    setText(unitNameLabel, unitTemplate->root().name());
    const Character* stats = unitOf(*unitTemplate);
    if (!stats) return;
    setText(damageLabel, decimalText(stats->damage));
    setText(healthLabel, decimalText(stats->lives));
    setText(rangeLabel, decimalText(stats->minAttackDistance));
    if (const auto* agent = stats->object().get<kf::NavAgent>()) setText(speedLabel, decimalText(agent->speed));
}

// Does not compare price and balance itself: it relies on changeSelection enabling the button only
// when the gems suffice.
void Shop::unlock() {
    const std::optional<std::int32_t> price = priceOf(selected);
    kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    if (!price || !store) return;
    {
        // The inner block ends the batch before the label and panel below read the store again.
        const kf::KeyValueStore::Batch purchase(*store);  // the gems and the unit together, or neither
        setBalance(balance() - *price);
        store->setInt(keys::unitFlag(selected), 1);
    }
    updateGemsLabel();
    // The panel shows what the store kept: a purchase that could not be kept shows as not made.
    changeSelection(selected, selectedButton.get());
    if (kf::Object* entry = selectedButton.get(); entry && unlocked(selected)) {
        if (auto* image = entry->get<kf::ui::Image>()) image->colour = kWhite;
        if (kf::Object* lock = entry->findChild(kLockName)) lock->setActive(false);
    }
}

void Shop::setUnlockButton(bool interactable, const glm::vec4& colour, const std::string& text) {
    kf::Object* button = unlockButton.get();
    if (!button) return;
    if (auto* press = button->get<kf::ui::Button>()) press->interactable = interactable;
    if (auto* image = button->get<kf::ui::Image>()) image->colour = colour;
    setChildText(unlockButton, text);
}

// Shows the award and adds it to the stored balance, then clears the accrued amount; gemCount is a
// copy, so the reset cannot affect it.
void Shop::addGems(int gemCount) {
    kf::setShown(gemLabel, true);
    setChildText(gemLabel, std::to_string(gemCount));
    setBalance(balance() + gemCount);
    gems = 0.0f;
}

void Shop::updateGemsLabel() { setText(gemsLabel, std::to_string(balance())); }

void Shop::openPanel() {
    if (kf::Object* panel = object().findChild(kPanelName)) panel->setActive(true);
}

void Shop::closePanel() {
    if (kf::Object* panel = object().findChild(kPanelName)) panel->setActive(false);
}

std::optional<std::int32_t> Shop::priceOf(int unit) const {
    if (unit < 0 || unit >= int(gemCounts.size())) return std::nullopt;
    return gemCounts[std::size_t(unit)];
}

// Type 0 needs no flag, so one type is available even without a store; all others then count as
// locked.
bool Shop::unlocked(int unit) const {
    if (unit == 0) return true;
    const kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    return store && store->getInt(keys::unitFlag(unit)) != 0;
}

std::int32_t Shop::balance() const {
    const kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    return store ? store->getInt(keys::kGems) : 0;
}

void Shop::setBalance(std::int32_t gemBalance) {
    if (kf::KeyValueStore* store = engine().service<kf::KeyValueStore>()) store->setInt(keys::kGems, gemBalance);
}

}  // namespace keepfall
