/*
 * Runs the player's side of a battle: gold income, unit buttons, deployment, the bomb and the box
 * that selects knights. Each update casts one pointer ray and hands its hit to the click handler,
 * the bomb marker and the drag release, so they agree on the spot. Gold, the selection mode and
 * the target object are reached through accessors that take the engine, while the chosen unit, the
 * bomb's charge and the box corners belong to the manager. Choosing a troop or the bomb spends
 * nothing; a later click or drag release does that. awake has to resolve the scene objects before
 * start hides some of them and before the buttons are built.
 */
#include "battle/CharacterManager.h"

#include "battle/Character.h"
#include "battle/FieldEntryPoint.h"
#include "frontend/camera/MobileFlags.h"
#include "frontend/settings/ControlKeys.h"
#include "battle/UnitRoster.h"
#include "battle/UnitText.h"
#include "keys/StoredKeys.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineShared.h"
#include "platform/core/Prefab.h"
#include "platform/core/Shown.h"
#include "platform/physics/PointerRay.h"
#include "platform/render/Light.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace keepfall {

namespace {
const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kCharged{0.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kUnaffordable{0.7f, 0.7f, 0.7f, 1.0f};

// Gives null both when the reference no longer leads to an object and when the object has no
// image, so callers need a single check.
kf::ui::Image* imageOf(const kf::ObjectRef& o) {
    kf::Object* object = o.get();
    return object ? object->get<kf::ui::Image>() : nullptr;
}

}  // namespace

CharacterManager::ClassWide& CharacterManager::classWide(kf::Engine& engine) {
    return kf::engineShared<ClassWide>(engine);
}

void CharacterManager::awake() {
    characterParent = &scene().create("Characters");
    selectButton = scene().find("Character selection button");
    target(engine()) = scene().find("target");
    // Dragging needs the "Mobile" object, so without it the flag is cleared whatever it was set
    // to. With dragging on, outlines are switched off here, which addCharacterButtons and
    // selectUnit then respect.
    if (!scene().find("Mobile")) {
        mobileDragInput = false;
    } else if (mobileDragInput) {
        highlightSelectedButton = false;
        if (kf::Object* touchButton = scene().findWithTagFirst("Mobile units button")) touchButton->setActive(true);
    }
    characterList = scene().find("Character buttons");
    characterList2 = scene().find("Character buttons2");
    goldText = scene().find("gold text");
    addedGoldText = scene().find("added gold text");
    goldWarning = scene().find("gold warning");
    bombLoadingBar = scene().find("Loading bar");
    bombButton = scene().find("Bomb button");
    bombRange = scene().find("Bomb range");
}

void CharacterManager::start() {
    kf::setShown(target(engine()), false);
    engine().screen().cursor = cursorTexture;
    // Gold is held per engine rather than in this component, so it is set back to the starting
    // amount here instead of carrying on from an earlier value.
    gold(engine()) = startGold(engine());
    kf::setShown(addedGoldText, false);
    kf::setShown(goldWarning, false);
    invokeRepeating([this] { AddGold(); }, 1.0f, 5.0f);
    kf::setShown(bombRange, false);
    isPlacingBomb = false;
}

void CharacterManager::AddGold() {
    gold(engine()) += kGoldPerTick;
    startRoutine(addedGoldRoutine());
}

kf::Routine CharacterManager::addedGoldRoutine() {
    kf::setShown(addedGoldText, true);
    co_await kf::seconds(0.7f);
    kf::setShown(addedGoldText, false);
}

kf::Routine CharacterManager::goldWarningRoutine() {
    kf::Object* warning = goldWarning.get();
    // A warning already on screen ends the routine at once, so repeated clicks without enough gold
    // neither stack timers nor prolong the first one.
    if (!warning || warning->activeSelf()) co_return;
    warning->setActive(true);
    co_await kf::seconds(2.0f);
    // Goes through the reference again because the raw pointer taken before the two-second wait
    // may be stale by now.
    kf::setShown(goldWarning, false);
}

// Needs awake to have run, since it parents the buttons to the lists found there and reads the
// highlight flag settled there. A troop that is skipped gets no button from this call.
void CharacterManager::addCharacterButtons() {
    const bool shop = scene().find("Unit shop") != nullptr;
    const kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    for (std::size_t i = 0; i < troops.size(); ++i) {
        Troop& troop = troops[i];
        const int index = int(i);
        // The first troop is always offered, and without a "Unit shop" in the scene so are the
        // others. With a shop, a troop needs its stored flag to be exactly 1; a missing store
        // counts as locked.
        const bool available = index == 0 || !shop || (store && store->getInt(keys::unitFlag(index)) == 1);
        if (!available || !button) continue;
        kf::Object* row = (index <= kFirstRowLastIndex ? characterList : characterList2).get();
        kf::Object& copy = scene().instantiate(*button, row);
        if (auto* outline = copy.get<kf::ui::Outline>()) {
            outline->effectColour = buttonHighlight;
            outline->setEnabled(index == 0 && highlightSelectedButton);
        }
        if (auto* image = copy.get<kf::ui::Image>()) image->sprite = troop.buttonImage;
        copy.setName(std::to_string(index));
        // The caption's damage and lives are read from the unit template, so they show the values
        // a fresh unit starts with.
        const Character* unit = troop.deployableTroops ? troop.deployableTroops->root().getInChildren<Character>() : nullptr;
        if (auto* caption = copy.getInChildren<kf::ui::Text>(); caption && unit)
            caption->text = "Price: " + std::to_string(troop.troopCosts) + "\n Damage: " + decimalText(unit->damage) +
                            "\n Lives: " + decimalText(unit->lives);
        troop.button = &copy;
    }
}

void CharacterManager::setOutline(const kf::ObjectRef& target, bool on) {
    if (kf::Object* o = target.get())
        if (auto* outline = o->get<kf::ui::Outline>()) outline->setEnabled(on);
}

// Any index is accepted: one outside the troop list clears the outlines and leaves selectedPrice
// empty, so no drag or deployment follows from it.
void CharacterManager::selectUnit(int unit) {
    if (highlightSelectedButton) {
        for (const Troop& troop : troops) setOutline(troop.button, false);
        if (unit >= 0 && unit < int(troops.size())) setOutline(troops[std::size_t(unit)].button, true);
    }
    selectedUnit = unit;
    // selectedPrice reads selectedUnit, so the assignment above must come first. Gold equal to the
    // price is enough to start a drag.
    const auto price = selectedPrice();
    if (mobileDragInput && !isPlacingBomb && price && gold(engine()) >= *price) startDragPreview(unit);
}

// The index must be valid, as it is used unchecked; selectUnit ensures this by requiring a price
// first.
void CharacterManager::startDragPreview(int unit) {
    kf::Object* source = troops[std::size_t(unit)].button.get();
    if (!source || !button) return;
    // The preview sits on the canvas of the unit buttons, at the pointer.
    kf::Object* canvas = source;
    while (canvas->transform().parent()) canvas = canvas->transform().parent();
    kf::Object& preview = scene().instantiate(*button, canvas);
    if (auto* image = preview.get<kf::ui::Image>()) {
        if (auto* sourceImage = source->get<kf::ui::Image>()) image->sprite = sourceImage->sprite;
        // The preview stays under the pointer during the drag, so it must not count as a raycast
        // target, or the interface tests could find the preview itself.
        image->raycastTarget = false;
    }
    if (auto* rect = preview.get<kf::ui::RectTransform>()) {
        const auto* sourceRect = source->get<kf::ui::RectTransform>();
        rect->setSize(originalPreviewSize && sourceRect ? sourceRect->size() : glm::vec2(float(dragPreviewSize)));
        rect->setPosition(engine().input().mousePosition());
    }
    if (auto* press = preview.get<kf::ui::Button>()) press->setEnabled(false);
    dragPreview = &preview;
    canDrag = true;
}

// An empty result means no valid troop is chosen, which keeps that case apart from a troop that
// costs 0.
std::optional<std::int32_t> CharacterManager::selectedPrice() const {
    if (selectedUnit < 0 || selectedUnit >= int(troops.size())) return std::nullopt;
    return troops[std::size_t(selectedUnit)].troopCosts;
}

bool CharacterManager::IsPointerOverUIObject() const {
    const auto* events = engine().service<kf::ui::EventSystem>();
    return events && !events->raycastAll(engine().input().mousePosition()).empty();
}

bool CharacterManager::mobilePresent() const { return scene().find("Mobile") != nullptr; }

// Also false when there is no touch at all, so callers check touchCount first to tell that from a
// finger over the field.
bool CharacterManager::touchOverUI() const {
    const kf::Touch* first = engine().input().touch(0);
    const auto* events = engine().service<kf::ui::EventSystem>();
    return first && events && events->isPointerOverUI(first->fingerId);
}

void CharacterManager::update() {
    const kf::Input& input = engine().input();
    chargeBomb();
    if (kf::Object* o = goldText.get())
        if (auto* text = o->get<kf::ui::Text>()) text->text = "Your Gold: " + std::to_string(gold(engine()));

    const std::optional<kf::RaycastHit> hit =
        kf::hitThrough(engine(), UnitRoster::of(engine()).mainCamera(scene()), input.mousePosition());
    const bool overUI = kf::ui::isPointerOverUI(engine());

    // Clicks are handled before the marker is drawn: a click that detonates or cancels clears
    // isPlacingBomb, so showRangeMarker does not bring the marker back in the same frame.
    if (fieldTap_.update(input, overUI)) handleClick(hit, overUI);
    showRangeMarker(hit, overUI);
    if (input.getMouseButtonDown(0) && selectionMode(engine()) && !isPlacingBomb &&
        (!mobilePresent() || !MobileFlags::selectionModeMove(engine()))) {
        mouseDownPos = input.mousePosition();
        visible = isDown = true;
    }
    trackSelectionBox();
    // Rebuilt before the key checks because deselectAll walks this list, which should hold the
    // knights present this frame.
    refreshKnights();
    if (controlPressed(engine(), kf::Control::ClearSelection)) deselectAll();
    if (controlPressed(engine(), kf::Control::SelectionMode)) selectCharacters();
    tintButtons();
    // The release comes before followDrag and clears canDrag, so a finished drag's preview is not
    // moved again.
    if (input.getMouseButtonUp(0) && mobileDragInput && canDrag) releaseDrag(hit);
    followDrag();
}

void CharacterManager::chargeBomb() {
    kf::ui::Image* bar = imageOf(bombLoadingBar);
    kf::Object* bombObject = bombButton.get();
    kf::ui::Button* bomb = bombObject ? bombObject->get<kf::ui::Button>() : nullptr;
    // Taken before the charge is added, so the frame that fills the bar still counts as charging.
    // At 0.98 with a step of 0.05 the progress becomes 1.03 with the bar red and the button
    // locked; the next frame sets it to 1 and unlocks the button.
    const bool charging = bombProgress < 1.0f;
    if (charging) bombProgress += deltaTime() * bombLoadingSpeed;  // may pass 1 for a frame
    else bombProgress = 1.0f;
    if (bar) {
        bar->colour = charging ? kRed : kCharged;
        bar->setFillAmount(bombProgress);
    }
    if (bomb) bomb->interactable = !charging;
}

void CharacterManager::handleClick(const std::optional<kf::RaycastHit>& hit, bool overUI) {
    const auto price = selectedPrice();
    // Comes before the hit test, so the warning appears even when the click met nothing in the
    // world.
    if (price && gold(engine()) < *price && !overUI) startRoutine(goldWarningRoutine());
    if (!hit || !hit->object) return;
    const bool onGround = hit->object->tag() == "Battle ground";
    if (onGround && !selectionMode(engine()) && !isPlacingBomb && !overUI && price && gold(engine()) >= *price &&
        (!mobilePresent() || MobileFlags::deployMode(engine())) && !IsPointerOverUIObject())
        CreateUnit(*hit);
    // While placing, a click off the interface detonates on whatever was hit, not just the ground.
    // A click on the interface with ground behind it cancels and keeps the charge.
    if (isPlacingBomb && !overUI) {
        detonate(hit->point);
    } else if (onGround && isPlacingBomb && overUI) {
        isPlacingBomb = false;
        kf::setShown(bombRange, false);
    }
}

void CharacterManager::detonate(const glm::vec3& point) {
    if (bombExplosion) scene().instantiate(*bombExplosion, point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    bombProgress = 0.0f;
    isPlacingBomb = false;
    kf::setShown(bombRange, false);
    // BombRange acts as a diameter here: a value of 20 reaches enemies up to 10 units away, edge
    // included, measured in three dimensions.
    const float radius = BombRange * 0.5f;
    // The units die on their own next update, which pays their reward and counts the kills.
    for (kf::Object* enemy : scene().findWithTag("Enemy"))
        if (glm::distance(enemy->transform().position(), point) <= radius)
            if (auto* unit = enemy->get<Character>()) unit->lives = 0.0f;
}

void CharacterManager::showRangeMarker(const std::optional<kf::RaycastHit>& hit, bool overUI) {
    if (!hit || !isPlacingBomb || overUI) return;
    kf::Object* marker = bombRange.get();
    if (!marker) return;
    marker->transform().setPosition({hit->point.x, 75.0f, hit->point.z});
    if (auto* light = marker->get<kf::Light>()) light->spotAngle = BombRange;
    marker->setActive(true);
}

void CharacterManager::trackSelectionBox() {
    if (!isDown) return;
    const kf::Input& input = engine().input();
    // Runs in the frame the box starts too, so both corners coincide at first and no corner from
    // an earlier box is left over.
    mouseLastPos = input.mousePosition();
    if (input.getMouseButtonUp(0)) visible = isDown = false;
}

void CharacterManager::refreshKnights() {
    // A fresh list each frame picks up newly deployed knights and drops those that are gone.
    knights.clear();
    for (kf::Object* knight : scene().findWithTag("Knight")) knights.push_back(knight);
}

void CharacterManager::tintButtons() {
    // Uses the same limit as deployment by click: with 50 gold a troop costing 50 stays white and
    // one costing 51 turns grey.
    for (const Troop& troop : troops)
        if (kf::ui::Image* image = imageOf(troop.button)) image->colour = troop.troopCosts > gold(engine()) ? kUnaffordable : kWhite;
}

void CharacterManager::releaseDrag(const std::optional<kf::RaycastHit>& hit) {
    canDrag = false;
    // The preview goes whether or not a unit is deployed. Deployment also needs a world hit and a
    // touch that is not over the interface.
    if (kf::Object* preview = dragPreview.get()) scene().destroy(*preview);
    // A drag deploys wherever it ends: only its start looked at the gold.
    if (hit && engine().input().touchCount() > 0 && !touchOverUI()) CreateUnit(*hit);
}

void CharacterManager::followDrag() {
    kf::Object* preview = dragPreview.get();
    if (!engine().input().getMouseButton(0) || !canDrag || !preview) return;
    if (auto* rect = preview->get<kf::ui::RectTransform>()) rect->setPosition(engine().input().mousePosition());
    // Hides the preview's image while the finger is over the interface, where letting go would
    // deploy nothing.
    if (auto* image = preview->get<kf::ui::Image>())
        image->setEnabled(!(engine().input().touchCount() > 0 && touchOverUI()));
}

void CharacterManager::CreateUnit(const kf::RaycastHit& hit) {
    // Both early returns come before anything is spawned or paid, so an invalid choice or a troop
    // without a template costs nothing.
    if (selectedUnit < 0 || selectedUnit >= int(troops.size())) return;
    const Troop& troop = troops[std::size_t(selectedUnit)];
    if (!troop.deployableTroops) return;
    const glm::quat rotation = troop.deployableTroops->root().transform().localRotation();
    const glm::vec3 at = fieldEntryPoint(scene(), hit.point);
    scene().instantiate(*troop.deployableTroops, at, rotation, characterParent.get());
    if (newUnitEffect) {
        // The effect's forward axis along the surface normal.
        const glm::vec3 normal = glm::length(hit.normal) > 0.0f ? hit.normal : glm::vec3(0.0f, 1.0f, 0.0f);
        kf::Object& effect = scene().instantiate(*newUnitEffect, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        effect.transform().lookAt(at + normal);
    }
    gold(engine()) -= troop.troopCosts;
    UnitRoster::of(engine()).retargetAll(nullptr);
}

// Only enters the mode; the charge is spent in detonate, and handleClick ends the mode either way.
void CharacterManager::placeBomb() { isPlacingBomb = true; }

void CharacterManager::selectCharacters() {
    // Flipped first, so the branches below act on the new mode.
    selectionMode(engine()) = !selectionMode(engine());
    kf::ui::Image* tint = imageOf(selectButton);
    if (selectionMode(engine())) {
        if (tint) tint->colour = kRed;
        engine().screen().cursor = cursorTexture1;
        if (kf::Object* mobile = scene().find("Mobile"); mobile && MobileFlags::deployMode(engine()))
            if (auto* controls = mobile->get<DeployModeSwitch>()) controls->toggleDeployMode();
    } else {
        if (tint) tint->colour = kWhite;
        engine().screen().cursor = cursorTexture;
        deselectAll();
        kf::setShown(target(engine()), false);
    }
}

void CharacterManager::deselectAll() {
    for (const kf::ObjectRef& knight : knights)
        if (kf::Object* o = knight.get())
            if (auto* unit = o->get<Character>()) unit->deselect();
}

// Mouse y grows upwards and overlay y downwards, so the larger mouse y becomes the top edge. On a
// screen 1080 high, corners (300, 800) and (500, 600) give x 300, y 280, width 200 and height 200.
glm::vec4 CharacterManager::selectionRect() const {
    const float height = float(engine().screen().height);
    return {std::min(mouseDownPos.x, mouseLastPos.x), height - std::max(mouseDownPos.y, mouseLastPos.y),
            std::abs(mouseDownPos.x - mouseLastPos.x), std::abs(mouseDownPos.y - mouseLastPos.y)};
}

void CharacterManager::onOverlay(kf::Overlay& overlay) {
    if (!visible) return;
    const glm::vec4 r = selectionRect();
    overlay.box({r.x, r.y}, {r.z, r.w}, rectangleStyle);
    const kf::Camera* camera = UnitRoster::of(engine()).mainCamera(scene());
    if (!camera) return;
    const float height = float(engine().screen().height);
    // Units are selected while the box is still being dragged, not on release. Nothing here
    // deselects, so a knight the box has touched stays selected when the box shrinks away from it.
    for (const kf::ObjectRef& knight : knights) {
        kf::Object* o = knight.get();
        if (!o) continue;
        glm::vec3 p = camera->worldToScreenPoint(o->transform().position());
        // Flipped into the rectangle's top-down coordinates before comparing: on a screen 1080
        // high, a knight at y 700 is tested at 380.
        p.y = height - p.y;
        // Edges count as inside, as for any rectangle of the interface.
        if (p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w)
            if (auto* unit = o->get<Character>()) unit->select();
    }
}

}  // namespace keepfall
