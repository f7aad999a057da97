/*
 * Shows a castle's state to the player: strength bars, gold, unit buttons, flags and short
 * warnings. `makeUnitButtons` stores each button in its troop, and selecting, dimming and
 * repainting reach the buttons through that, passing over troops that have none. `showStrengths`
 * draws freshly collected totals on the master and predicted ones on the client. `redSide` decides
 * the colours of bars and flags and the choice of button pictures alike, so a change in its answer
 * needs a `repaint`. `makeUnitButtons` and `bindButtons` use `gameUI` unchecked and must wait
 * until it is set.
 */
#include "duel/CastleInterface.h"

#include <charconv>
#include <cmath>

#include <spdlog/spdlog.h>

#include "duel/CastleMultiplayer.h"
#include "duel/CastleWidgets.h"
#include "duel/DuelText.h"
#include "duel/GameUI.h"
#include "duel/MasterHandover.h"
#include "duel/SideLook.h"
#include "duel/Unit.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

namespace {
using widgets::setFill;
using widgets::setText;

const glm::vec4 kWhite{1.0f};
const glm::vec4 kUnaffordable{0.7f, 0.7f, 0.7f, 1.0f};
constexpr const char* kFlagTag = "Flag";
constexpr const char* kPriceTag = "Price tag";  // the unit button's price, below its picture

// A strength against its start; nothing while the start is unknown.
float shareOf(float strength, float start) { return start > 0.0f ? strength / start : 0.0f; }

const Unit* unitOf(const kf::Prefab* prefab) { return prefab ? prefab->root().getInChildren<Unit>() : nullptr; }
}  // namespace

// True where both answers agree. While the creator is master, the master's side is red; once
// `creatorIsMaster` says no, the master's side is not red and the other one is. The colours thus
// stay with the castles when the master's role changes hands.
bool CastleInterface::redSide(bool mastersSide) const {
    return mastersSide == MasterHandover::creatorIsMaster(castle_.engine());
}

void CastleInterface::colourStrengthBars(GameUI& ui) const {
    // The left bar is the viewer's own castle on either machine, so the colours are swapped by
    // side and not tied to left and right.
    const bool ownRed = redSide(castle_.master);
    const glm::vec4& own = ownRed ? castle_.masterClientColor : castle_.clientColor;
    const glm::vec4& other = ownRed ? castle_.clientColor : castle_.masterClientColor;
    if (kf::ui::Image* left = ui.leftCastleStrengthBar.get()) left->colour = own;
    if (kf::ui::Image* right = ui.rightCastleStrengthBar.get()) right->colour = other;
}

void CastleInterface::showStartValues(GameUI& ui) const {
    colourStrengthBars(ui);
    showPartStrengths(ui);
    showGold(ui);
}

void CastleInterface::showPartStrengths(GameUI& ui) const {
    float own = 0.0f, other = 0.0f;
    for (const CastleMultiplayer* castle : castle_.scene().findObjectsOfType<CastleMultiplayer>())
        (castle->ownedLocally() ? own : other) = castle->TotalStrength();
    // Each total serves as its own start, so a castle with any strength shows a full bar: 800 of
    // 800 gives 1. A castle not found shows 0 and an empty bar.
    showStrengthValues(ui, own, own, other, other);
}

void CastleInterface::colourFlags() const {
    // Asks about the side of this castle, not of the viewer, so both castles' flags come out right
    // on either machine.
    const bool red = redSide(castle_.mastersCastle());
    const glm::vec4& colour = red ? castle_.masterClientColor : castle_.clientColor;
    if (auto* look = castle_.object().get<SideLook>()) look->paint(red);
    const float castleX = castle_.transform().position().x;
    // x / |x| alike for flag and castle; a flag or castle at x = 0 matches nothing.
    const float side = castleX / std::abs(castleX);
    castle_.scene().forEachWithTag(kFlagTag, [&](kf::Object& flag) {
        const float x = flag.transform().position().x;
        if (x / std::abs(x) != side) return;
        if (auto* renderer = flag.get<kf::MeshRenderer>()) renderer->material().colour = colour;
    });
}

void CastleInterface::makeUnitButtons() const {
    const kf::Prefab* buttonTemplate = castle_.gameUI->button;
    kf::Object* list = castle_.gameUI->characterList.get();
    if (!buttonTemplate || !list) return;
    // Each troop gets a copy of the template, in the order of `troops`, so a button's place in
    // that order is also its unit type.
    for (std::size_t i = 0; i < castle_.troops.size(); ++i) {
        Troop& troop = castle_.troops[i];
        kf::Object& copy = castle_.scene().instantiate(*buttonTemplate, list);
        if (auto* outline = copy.get<kf::ui::Outline>()) {
            outline->effectColour = castle_.buttonHighlight;
            outline->setEnabled(i == 0 && castle_.highlightSelectedButton);
        }
        if (auto* image = copy.get<kf::ui::Image>()) image->sprite = buttonImageOf(i);
        // The name carries the unit type to the click handler, which reads it back: "2" selects
        // `troops[2]`. Renaming a button to something that does not start with a number makes its
        // presses do nothing.
        copy.setName(std::to_string(i));
        if (auto* press = copy.get<kf::ui::Button>())
            press->onClick.add([castle = kf::Ref<CastleMultiplayer>(&castle_), pressed = kf::ObjectRef(&copy)] {
                // The handler can outlive both the castle and the button, so it holds references
                // to them and tests both at each press.
                if (!castle || !pressed) return;
                int index = 0;
                const std::string& name = pressed->name();
                if (std::from_chars(name.data(), name.data() + name.size(), index).ec == std::errc())
                    CastleInterface(*castle).pressUnitButton(index);
            });
        const Unit* unit = unitOf(troop.deployableTroops);
        if (auto* caption = copy.getInChildren<kf::ui::Text>(); caption && unit)
            caption->text = "Price: " + generalNumber(float(troop.troopCosts)) + "\n Damage: " +
                            generalNumber(unit->damage) + "\n Health: " + generalNumber(unit->health);
        // The price stays in sight beside the picture; the caption above shows only on hover.
        if (kf::Object* tag = copy.findDescendant(kPriceTag))
            if (auto* price = tag->getInChildren<kf::ui::Text>()) price->text = generalNumber(float(troop.troopCosts));
        // Kept for `selectUnit`, `updateUnitButtons` and `repaint`, so it has to be set before the
        // dimming below.
        troop.button = &copy;
    }
    updateUnitButtons();  // dimmed from the start: the purse opens empty
}

const std::string& CastleInterface::buttonImageOf(std::size_t type) const {
    const std::vector<std::string>& pictures =
        redSide(castle_.mastersCastle()) ? castle_.masterClientButtonImages : castle_.clientButtonImages;
    // A picture list shorter than `troops` is allowed: with 2 pictures, type 2 falls back to the
    // troop's own `buttonImage`. `type` must be a valid troop index for that.
    return type < pictures.size() ? pictures[type] : castle_.troops[type].buttonImage;
}

void CastleInterface::pressUnitButton(int type) const {
    selectUnit(type);
    // Chosen all the same, to deploy once the gold is there; the warning says why a deploy would fail now.
    if (type >= 0 && type < int(castle_.troops.size()) && castle_.gold < float(castle_.troops[std::size_t(type)].troopCosts))
        goldWarning();
}

void CastleInterface::bindButtons() const {
    // Copied into both handlers and tested at each press, as the castle may be gone by then.
    const kf::Ref<CastleMultiplayer> self(&castle_);
    if (kf::ui::Image* selection = castle_.gameUI->selectionButton.get())
        if (auto* press = selection->object().get<kf::ui::Button>())
            press->onClick.add([self] {
                if (self) self->ChangeSelectionMode();
            });
    if (kf::Object* bomb = castle_.gameUI->bombButton.get())
        if (auto* press = bomb->get<kf::ui::Button>())
            press->onClick.add([self] {
                if (self) self->PlaceBomb();
            });
}

void CastleInterface::repaint() const {
    colourFlags();
    // The flags are repainted for whichever castle this is; the bars and buttons belong to the
    // viewer's interface, so only the castle owned here touches them.
    if (!castle_.ownedLocally() || !castle_.gameUI) return;
    colourStrengthBars(*castle_.gameUI);
    for (std::size_t i = 0; i < castle_.troops.size(); ++i)
        if (kf::Object* b = castle_.troops[i].button.get())
            if (auto* image = b->get<kf::ui::Image>()) image->sprite = buttonImageOf(i);
}

void CastleInterface::selectUnit(int unit) const {
    // An index out of range leaves the earlier choice and its outline as they were.
    if (unit < 0 || unit >= int(castle_.troops.size())) {
        spdlog::warn("castle '{}': no unit type {} to choose", castle_.object().name(), unit);
        return;
    }
    if (castle_.highlightSelectedButton) {
        // Every button is visited, so choosing a new type also clears the outline of the old one.
        for (std::size_t i = 0; i < castle_.troops.size(); ++i)
            if (kf::Object* b = castle_.troops[i].button.get())
                if (auto* outline = b->get<kf::ui::Outline>()) outline->setEnabled(int(i) == unit);
    }
    castle_.selectedUnit = unit;
}

// Gold equal to the price counts as enough, matching the test in `CastleControls::trySpawn`. It
// has to run after each change of gold, or the shading goes stale.
void CastleInterface::updateUnitButtons() const {
    for (const Troop& troop : castle_.troops)
        if (kf::Object* b = troop.button.get())
            if (auto* image = b->get<kf::ui::Image>())
                image->colour = castle_.gold >= float(troop.troopCosts) ? kWhite : kUnaffordable;
}

// 50 gold of a cap of 200 fills a quarter of the bar; a cap of 0 would divide by zero and shows an
// empty bar instead.
void CastleInterface::showGold(GameUI& ui) const {
    // The bar and its text measure the same: the gold against the cap.
    setFill(ui.goldBar, castle_.maxGold > 0.0f ? castle_.gold / castle_.maxGold : 0.0f);
    setText(ui.goldText, generalNumber(castle_.gold) + " / " + generalNumber(castle_.maxGold));
}

// Both speeds are strength lost per second: at 2, a frame of 0.02 s takes 0.04 off. This moves the
// client's figures on between the master's reports.
void CastleInterface::predictStrengths() const {
    castle_.masterCastleStrength -= castle_.deltaTime() * castle_.strengthbarSpeedMaster;
    castle_.clientCastleStrength -= castle_.deltaTime() * castle_.strengthbarSpeedClient;
}

void CastleInterface::showStrengths() const {
    const bool master = castle_.master;
    if (master) castle_.CollectCastleStrengths(false);
    else predictStrengths();
    // The strength fields are named by role and not by viewer, so the client swaps them to keep
    // its own castle on the left.
    const float own = master ? castle_.masterCastleStrength : castle_.clientCastleStrength;
    const float ownStart = master ? castle_.masterCastleStrengthStart : castle_.clientCastleStrengthStart;
    const float other = master ? castle_.clientCastleStrength : castle_.masterCastleStrength;
    const float otherStart = master ? castle_.clientCastleStrengthStart : castle_.masterCastleStrengthStart;
    // Read only after the collection above, which can end the battle; a pointer taken earlier
    // could be stale.
    GameUI* ui = castle_.gameUI.get();
    if (!ui) return;  // the battle ended in this collection, with the interface gone
    // Until the master's first figures the client's parts stand as the master's did at the start.
    if (ownStart == 0.0f && otherStart == 0.0f) showPartStrengths(*ui);
    else showStrengthValues(*ui, own, ownStart, other, otherStart);
}

// The text shows the strength itself and the bar its share of the start: 600 of 800 fills 0.75. An
// unknown start of 0 gives an empty bar.
void CastleInterface::showStrengthValues(GameUI& ui, float own, float ownStart, float other, float otherStart) const {
    setText(ui.leftCastleStrengthText, wholeNumber(own));
    setText(ui.rightCastleStrengthText, wholeNumber(other));
    setFill(ui.leftCastleStrengthBar, shareOf(own, ownStart));
    setFill(ui.rightCastleStrengthBar, shareOf(other, otherStart));
}

void CastleInterface::goldWarning() const {
    const GameUI* ui = castle_.gameUI.get();
    // Skipped while the warning is up. A second `flash` would otherwise overlap, and the first to
    // finish would hide the warning early.
    if (!ui || kf::shown(ui->goldWarning)) return;
    castle_.startRoutine(flash(ui->goldWarning, 2.0f));
}

void CastleInterface::enemySide(int side) const {
    const GameUI* ui = castle_.gameUI.get();
    // `side` indexes the interface's warnings, and one it has no warning for is passed over
    // silently.
    if (!ui || side < 0 || side >= int(ui->wrongSideWarnings.size())) return;
    castle_.startRoutine(flash(ui->wrongSideWarnings[std::size_t(side)], 1.0f));
}

// Runs on after the caller has returned, so it takes the element by value and is static: the
// `CastleInterface` that starts it is often a temporary, and using its members after the wait
// would reach a dead object.
kf::Routine CastleInterface::flash(kf::ObjectRef element, float seconds) {
    kf::setShown(element, true);
    co_await kf::seconds(seconds);
    kf::setShown(element, false);
}

}  // namespace keepfall::duel
