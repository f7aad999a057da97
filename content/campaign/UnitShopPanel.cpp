#include "content/campaign/UnitShopPanel.h"

#include <string>
#include <vector>

#include "campaign/Shop.h"
#include "content/frontend/HudLook.h"
#include "frontend/menus/BackClosesPanel.h"
#include "platform/core/Engine.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace keepfall {

namespace {
using kf::ui::Alignment;
using kf::ui::Placement;

// Gem prices by unit type (militia, swordsman, spearman, axeman, archer,
// crossbowman, shield bearer, knight, berserker, caster, paladin, light tank,
// heavy tank, siege tank). The militia, the swordsman and the archer are free,
// so every player starts with foot soldiers and archers.
const std::vector<std::int32_t> kGemPrices = {0, 0, 20, 30, 0, 45, 40, 70, 60, 90, 110, 80, 180, 240};
// A won battle pays 30 gems; a lost one 1 gem per 10 s fought, at most 15.
constexpr int kVictoryGems = 30;
constexpr float kDefeatGemsPerSecond = 0.1f;
constexpr int kMaxDefeatGems = 15;

const glm::vec4 kPanel{0.06f, 0.08f, 0.12f, 1.0f};
const glm::vec4 kBox{0.12f, 0.15f, 0.2f, 1.0f};
const glm::vec4 kGemBlue{0.45f, 0.85f, 1.0f, 1.0f};
const glm::vec4 kCaption{0.7f, 0.75f, 0.82f, 1.0f};
const glm::vec4 kUnlocked{0.35f, 0.75f, 0.4f, 1.0f};
const glm::vec4 kUnlockable{0.95f, 0.75f, 0.25f, 1.0f};
const glm::vec4 kLocked{0.42f, 0.16f, 0.16f, 1.0f};  // dark, under a light caption
const glm::vec4 kButton{0.85f, 0.75f, 0.5f, 1.0f};

const kf::Prefab& entryTemplate(kf::Engine& engine) {
    kf::Prefab& prefab = engine.templates().add("shop entry");
    kf::Object& root = prefab.root();
    if (!root.components().empty()) return prefab;
    Placement::sized({72, 72}).applyTo(root.add<kf::ui::RectTransform>());
    root.add<kf::ui::Image>().preserveAspect = true;
    root.add<kf::ui::Button>();
    auto& outline = root.add<kf::ui::Outline>();
    outline.effectColour = {1.0f, 0.85f, 0.2f, 1.0f};
    outline.effectDistance = {4.0f, -4.0f};
    outline.setEnabled(false);
    // A padlock over a locked type's picture (the shop hides it once bought).
    kf::Object& lock = kf::ui::panel(root, Shop::kLockName, Placement::at({1, 1}, {-2, -2}, {28, 28}), kPanel);
    lock.get<kf::ui::Image>()->raycastTarget = false;
    kf::ui::image(lock, "Shackle", Placement::at({0.5f, 1}, {0, -3}, {14, 12}), hud::kGold, "ring").raycastTarget = false;
    kf::ui::image(lock, "Body", Placement::at({0.5f, 0}, {0, 4}, {20, 13}), hud::kGold, "rounded").raycastTarget = false;
    return prefab;
}

kf::ui::Text& stat(kf::Object& box, const std::string& name, float y) {
    kf::ui::label(box, name + " caption", name, Placement::at({0, 1}, {40, y}, {120, 28}), 18, Alignment::MiddleLeft,
                  kCaption);
    return kf::ui::label(box, name, "", Placement::at({0, 1}, {180, y}, {110, 28}), 18, Alignment::MiddleLeft);
}

// A gem picture with its number after it, both padded in from the box's
// edges, so that they read as one group; `numberLeft` leaves room for a sign
// between them. The number is the first text below `o`.
constexpr float kGemPadding = 12.0f, kGemSize = 30.0f, kGemGap = 8.0f;
kf::ui::Text& gemCount(kf::Object& o, int fontSize, float numberLeft = kGemPadding + kGemSize + kGemGap) {
    // Stretched across the box between numberLeft and the right padding.
    const Placement between{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {numberLeft, 0.0f},
                            {-(numberLeft + kGemPadding), 0.0f}};
    kf::ui::Text& number = kf::ui::label(o, "Text", "", between, fontSize, Alignment::MiddleLeft);
    kf::ui::image(o, "Gem", Placement::at({0, 0.5f}, {kGemPadding, 0}, {kGemSize, kGemSize}), kGemBlue, "gem")
        .raycastTarget = false;
    return number;
}

void details(kf::Object& panel, Shop& shop) {
    kf::Object& box = kf::ui::panel(panel, "Details", Placement::at({1, 1}, {-30, -90}, {310, 420}), kBox);
    shop.unitNameLabel = &kf::ui::label(box, "Unit name", "", Placement::at({0.5f, 1}, {0, -30}, {280, 40}), 26);
    shop.damageLabel = &stat(box, "Damage", -85);
    shop.healthLabel = &stat(box, "Health", -120);
    shop.rangeLabel = &stat(box, "Range", -155);
    shop.speedLabel = &stat(box, "Speed", -190);
    kf::Object& price = kf::ui::panel(box, "Unit price", Placement::at({0.5f, 0}, {0, 110}, {120, 44}), kPanel);
    gemCount(price, 22);
    shop.unitPrice = &price;
    kf::ui::Button& unlock = hud::button(box, "Unlock button", "Unlock unit", Placement::at({0.5f, 0}, {0, 35}, {230, 54}),
                                         hud::bind(shop, &Shop::unlock), glm::vec4(1.0f));
    shop.unlockButton = &unlock.object();
    // Light bold caption: it reads on all three of the button's colours.
    if (auto* caption = unlock.object().getInChildren<kf::ui::Text>()) {
        caption->colour = hud::kText;
        caption->style = kf::ui::Text::Style::Bold;
    }
    shop.lockedHint = &kf::ui::label(box, "Locked hint", "", Placement::at({0.5f, 0}, {0, 160}, {290, 44}), 15,
                                     Alignment::MiddleCenter, kCaption);
    shop.lockedHint->bestFit = true;
}

void panelContents(kf::Engine& engine, kf::Object& panel, Shop& shop) {
    kf::ui::label(panel, "Shop title", "Unit shop", Placement::at({0, 1}, {30, -20}, {300, 50}), 34,
                  Alignment::MiddleLeft);
    kf::Object& balance = kf::ui::element(panel, "Balance", Placement::at({1, 1}, {-30, -25}, {160, 40}));
    shop.gemsLabel = &gemCount(balance, 26);
    kf::ui::label(panel, "Shop hint", "Win battles to earn gems, then unlock more unit types.",
                  Placement::at({0, 1}, {30, -72}, {540, 26}), 16, Alignment::MiddleLeft, kCaption);
    kf::Object& entries = kf::ui::element(panel, "Entries", Placement::at({0, 1}, {30, -115}, {500, 330}));
    auto& grid = entries.add<kf::ui::GridLayoutGroup>();
    grid.cellSize = {72, 72};
    grid.spacing = {12, 12};
    grid.constraint = kf::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 6;
    shop.buttonPanel = &entries;
    shop.shopButton = &entryTemplate(engine);
    details(panel, shop);
    kf::ui::Button& close = hud::button(panel, "Close shop", "Close", Placement::at({0, 0}, {30, 30}, {160, 44}),
                                        hud::bind(shop, &Shop::closePanel), kButton);
    panel.transform().parent()->add<BackClosesPanel>().closeButton = &close.object();
}

void awardDisplay(kf::Object& shopObject, Shop& shop) {
    kf::Object& award = kf::ui::panel(shopObject, "Gem award", Placement::centered({130, 50}, {0, -190}), kPanel);
    award.get<kf::ui::Image>()->raycastTarget = false;
    constexpr float plusLeft = kGemPadding + kGemSize + 4.0f, plusWidth = 18.0f;
    gemCount(award, 26, plusLeft + plusWidth + 6.0f);
    kf::ui::label(award, "Award caption", "+", Placement::at({0, 0.5f}, {plusLeft, 0}, {plusWidth, 30}), 26);
    shop.gemLabel = &award;
}
}  // namespace

void buildUnitShop(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    kf::Object* canvas = scene.find("Canvas");
    kf::Object* startPanel = scene.find("Start panel");
    if (!canvas || !startPanel) return;
    kf::Object& shopObject = kf::ui::element(*canvas, "Unit shop", Placement::fill());
    Shop& shop = shopObject.add<Shop>();
    shop.gemCounts = kGemPrices;
    shop.gemsVictory = kVictoryGems;
    shop.gemAmount = kDefeatGemsPerSecond;
    shop.maxDefeatGems = kMaxDefeatGems;
    shop.unlockedColor = kUnlocked;
    shop.unlockableColor = kUnlockable;
    shop.lockedColor = kLocked;
    kf::Object& panel = hud::modal(shopObject, Shop::kPanelName, {900, 560}, kPanel);
    panelContents(engine, panel, shop);
    awardDisplay(shopObject, shop);
    // Styled like the start panel's other buttons, in the gems' blue.
    kf::ui::Button& open = hud::button(*startPanel, "Units button", "Unit shop",
                                       Placement::centered({240, 50}, {0, -240}), hud::bind(shop, &Shop::openPanel), kGemBlue);
    shop.unitsButton = &open.object();
}

}  // namespace keepfall
