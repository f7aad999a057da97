/*
 * Turns the owner's clicks and keys into deploys, bombs and move orders. In `ownerFrame` a press
 * goes to `trySpawn` or `moveOrder` first, then the hint, bomb and gold display are brought up to
 * date, and the mode keys come last. The master's own acts are carried out at once, while a
 * client's are sent to the master as calls. The bomb has no armed flag: it is armed exactly while
 * `bombRange` is shown. `ownerFrame` uses `gameUI` unchecked, so it must be set before the first
 * frame.
 */
#include "duel/CastleControls.h"

#include <spdlog/spdlog.h>

#include "duel/BoxSelectUnits.h"
#include "duel/CastleInterface.h"
#include "duel/CastleMultiplayer.h"
#include "duel/CastleWidgets.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "duel/MobileMultiplayer.h"
#include "duel/Unit.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/netscene/NetworkView.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace keepfall::duel {

namespace {
using kf::net::CallTarget;
using widgets::setFill;

const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kCyan{0.0f, 1.0f, 1.0f, 1.0f};
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kDeployRaise = 0.25f;
constexpr float kBombMarkerHeight = 75.0f;
constexpr float kHintPress = 0.3f;  // a shorter tap in selection mode shows the hint
}  // namespace

// ---- Every frame of the owner ----

void CastleControls::ownerFrame() const {
    const kf::Input& input = castle_.engine().input();
    const bool primary = input.getMouseButtonDown(0);
    // A primary press tries a deploy or a bomb. On touch with `selectionModeMove` on it falls
    // through instead, and in selection mode gives a move order as the second button does.
    if (primary && !(touchControls() && DuelShared::of(castle_.engine()).selectionModeMove)) {
        if (!pointerOverInterface()) trySpawn();
    } else if ((input.getMouseButtonDown(1) || primary) && castle_.selectionMode) {
        moveOrder();
    }
    checkSelectionModeLabel();
    // The charge rests while the bomb is being aimed; the marker follows the pointer instead.
    if (bombArmed()) updateBombRange();
    else chargeBomb();
    CastleInterface(castle_).showGold(*castle_.gameUI);
    if (input.getKeyDown(castle_.toggleSelectionMode)) changeSelectionMode();
    else if (input.getKeyDown(castle_.clearSelection)) clearSelection();
}

bool CastleControls::pointerOverInterface() const {
    return kf::ui::isPointerOverUI(castle_.engine()) || castle_.IsPointerOverUIObject();
}

bool CastleControls::touchControls() const {
    return castle_.scene().find(MobileMultiplayer::kObjectName) != nullptr;
}

bool CastleControls::bombArmed() const { return castle_.gameUI && kf::shown(castle_.gameUI->bombRange); }

// ---- Deploying ----

void CastleControls::trySpawn() const {
    const auto hit = castle_.pointerHit();
    if (!hit) return;
    // `canSpawn` refuses while the bomb is armed, so an armed click on the ground goes on to the
    // bomb test below. It is asked only about ground hits, since asking can raise the wrong-side
    // warning.
    if (hit->object->tag() == CastleMultiplayer::kGroundTag && canSpawn(hit->point.x)) {
        const int selected = castle_.selectedUnit;
        if (selected < 0 || selected >= int(castle_.troops.size())) {
            spdlog::warn("castle '{}': no unit type {} to deploy", castle_.object().name(), selected);
            return;
        }
        const Troop& troop = castle_.troops[std::size_t(selected)];
        if (castle_.gold < float(troop.troopCosts)) {
            castle_.GoldWarning();
            return;
        }
        if (castle_.spawnCircle) castle_.scene().instantiate(*castle_.spawnCircle, hit->point, kNoRotation);
        const glm::vec3 deployPoint = hit->point + kUp * kDeployRaise;
        if (castle_.master) castle_.SpawnUnit(deployPoint, true, selected);
        else if (const auto* view = castle_.object().get<kf::NetworkView>())
            view->rpc("ClientSpawn", CallTarget::MasterClient, {deployPoint, std::int32_t(selected)});
        // Paid at once on master and client alike, without waiting for the master's answer. The
        // buttons are then dimmed against the new sum: 100 gold less a price of 30 leaves 70, and
        // a type costing 80 goes grey.
        castle_.gold -= float(troop.troopCosts);
        castle_.UpdateUnitButtons();
        return;
    }
    if (bombArmed() && castle_.CompareTag(hit->object->tag())) spawnBombMaster(hit->point);
}

bool CastleControls::canSpawn(float xPos) const {
    // The silent refusals come first, so the wrong-side warning below appears only for a click
    // that could otherwise have deployed.
    if (castle_.selectionMode || bombArmed() || kf::ui::isPointerOverUI(castle_.engine())) return false;
    if (touchControls() && !DuelShared::of(castle_.engine()).deployMode) return false;
    if (!castle_.ownHalfOnly || castle_.onOwnHalf(xPos)) return true;
    // A castle at x = -20 asks for warning 1, one at x = 20 for warning 0.
    castle_.EnemySide(castle_.transform().position().x < 0.0f ? 1 : 0);
    return false;
}

// ---- The bomb ----

void CastleControls::placeBomb() const {
    if (castle_.bombProgress >= 1.0f && castle_.gameUI) kf::setShown(castle_.gameUI->bombRange, true);
}

void CastleControls::chargeBomb() const {
    kf::ui::Image* bar = castle_.gameUI->bombLoadingBar.get();
    if (castle_.bombProgress < 1.0f) {
        // At a speed of 0.1 an empty bomb takes 10 seconds. The last step may pass 1, say to
        // 1.002; the next frame sets it to exactly 1 as the bar turns cyan.
        castle_.bombProgress += castle_.deltaTime() * castle_.bombLoadingSpeed;
        if (bar && bar->colour != kRed) bar->colour = kRed;
    } else if (bar && bar->colour != kCyan) {
        castle_.bombProgress = 1.0f;
        bar->colour = kCyan;
    }
    setFill(castle_.gameUI->bombLoadingBar, castle_.bombProgress);
}

void CastleControls::updateBombRange() const {
    const glm::vec3 p = castle_.MousePositionInWorld(false);
    // A zero vector is taken as no point under the pointer, and the marker stays where it was.
    if (p == glm::vec3(0.0f)) return;
    if (kf::Object* marker = castle_.gameUI->bombRange.get())
        marker->transform().setPosition({p.x, kBombMarkerHeight, p.z});
}

void CastleControls::spawnBombMaster(const glm::vec3& position) const {
    // Hiding the marker disarms the bomb, so the next frame charges from 0 again and another click
    // cannot drop a second one.
    castle_.bombProgress = 0.0f;
    kf::setShown(castle_.gameUI->bombRange, false);
    if (castle_.master) castle_.SpawnBomb(position, castle_.clientUnit);
    else if (const auto* view = castle_.object().get<kf::NetworkView>())
        view->rpc("BombRPC", CallTarget::MasterClient, {position});
}

// ---- Selection mode and move orders ----

void CastleControls::changeSelectionMode() const {
    // Where there is a selection box, its enabled state decides the new mode and `selectionMode`
    // follows it; the flag alone decides only without a box.
    BoxSelectUnits* box = castle_.boxSelection.get();
    const bool on = box ? !box->enabled() : !castle_.selectionMode;
    if (box) box->setEnabled(on);
    castle_.selectionMode = on;
    GameUI* ui = castle_.gameUI.get();
    if (ui)
        if (kf::ui::Image* button = ui->selectionButton.get()) button->colour = on ? kRed : kWhite;
    if (!on) {
        clearSelection();
        if (ui) kf::setShown(ui->boxSelectTarget, false);
    }
    // On touch, switching selection on switches deploy mode off, so a tap does not have to serve
    // both. It is a toggle, so it is called only while deploy mode is on.
    kf::Object* touch = castle_.scene().find(MobileMultiplayer::kObjectName);
    if (touch && on && DuelShared::of(castle_.engine()).deployMode)
        if (auto* controls = touch->get<MobileMultiplayer>()) controls->ToggleDeployMode();
}

void CastleControls::clearSelection() const {
    castle_.scene().forEachObjectOfType<Unit>([](Unit& unit) { unit.selected = false; });
}

void CastleControls::checkSelectionModeLabel() const {
    const kf::Input& input = castle_.engine().input();
    if (castle_.selectionMode) {
        // `clickTime` restarts at each press and grows by every frame's time. With frames of 0.02
        // s, a release 10 frames later finds 0.2 and shows the hint, while one 20 frames later
        // finds 0.4 and counts as a drag.
        if (input.getMouseButtonDown(0)) castle_.clickTime = 0.0f;
        else if (castle_.clickTime < kHintPress && input.getMouseButtonUp(0) && !kf::shown(castle_.gameUI->selectionModeLabel))
            castle_.startRoutine(CastleInterface::flash(castle_.gameUI->selectionModeLabel, 1.0f));
    }
    castle_.clickTime += castle_.deltaTime();
}

void CastleControls::moveOrder() const {
    GameUI& ui = *castle_.gameUI;
    if (!kf::shown(ui.boxSelectTarget)) kf::setShown(ui.boxSelectTarget, true);
    const glm::vec3 target = castle_.MousePositionInWorld(true);
    if (target == glm::vec3(0.0f)) return;
    if (kf::Object* marker = ui.boxSelectTarget.get()) marker->transform().setPosition(target);
    const std::vector<Unit*> units = castle_.SelectedUnits();
    if (castle_.master) {
        moveSelected(target, units);
        return;
    }
    // Units go to the master as network ids, since pointers mean nothing on another machine. A
    // unit without a view cannot be named this way and is left out.
    std::vector<std::int32_t> ids;
    for (const Unit* unit : units)
        if (const auto* view = unit->object().get<kf::NetworkView>()) ids.push_back(view->networkId());
    if (const auto* view = castle_.object().get<kf::NetworkView>())
        view->rpc("MoveSelectedRPC", CallTarget::MasterClient, {target, ids});
}

// Needs no castle, only the units, so it is static; an empty list does nothing.
void CastleControls::moveSelected(const glm::vec3& targetPosition, const std::vector<Unit*>& units) {
    for (Unit* unit : units) unit->MoveToClick(targetPosition);
}

}  // namespace keepfall::duel
