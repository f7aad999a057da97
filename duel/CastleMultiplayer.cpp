#include "duel/CastleMultiplayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <spdlog/spdlog.h>

#include "duel/BoxSelectUnits.h"
#include "duel/DuelRematch.h"
#include "duel/DuelShared.h"
#include "duel/DuelText.h"
#include "duel/GameUI.h"
#include "duel/MobileMultiplayer.h"
#include "duel/RefusalLog.h"
#include "duel/SideLook.h"
#include "duel/Unit.h"
#include "frontend/camera/CamController.h"
#include "frontend/settings/ControlKeys.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Light.h"
#include "platform/render/MeshModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

namespace {
using kf::net::CallTarget;

const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const glm::vec4 kCyan{0.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kUnaffordable{0.7f, 0.7f, 0.7f, 1.0f};
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr const char* kGroundTag = "Battle ground";
constexpr const char* kFlagTag = "Flag";
constexpr const char* kPriceTag = "Price tag";  // the unit button's price, below its picture
constexpr float kDeployRaise = 0.25f;
constexpr float kHalfLine = 2.0f;         // the strip |x| < 2 belongs to neither half
constexpr float kBombMarkerHeight = 75.0f;
constexpr float kHintPress = 0.3f;        // a shorter tap in selection mode shows the hint
// How far above the ground's top a deploy point may lie: the client raises its
// ground hit by kDeployRaise, and the ground may be a little uneven.
constexpr float kDeployHeightTolerance = 1.0f;
// How far the client's bomb charge may run ahead of the master's account, in
// seconds of charging: the two clocks, and the way across of the request that
// emptied it, which reaches the master a little after the client emptied its own.
constexpr float kBombGraceSeconds = 1.0f;
// An order cannot name more of the client's units than it has: past that many
// distinct ids, and a bomb's worth that died while the order travelled, no id is looked at.
constexpr std::size_t kOrderIdsThatMayHaveDied = 32;

void show(const kf::ObjectRef& o, bool shown) {
    if (kf::Object* object = o.get()) object->setActive(shown);
}
bool shown(const kf::ObjectRef& o) { return o && o->activeSelf(); }

void setText(const kf::Ref<kf::ui::Text>& text, const std::string& value) {
    if (kf::ui::Text* t = text.get()) t->text = value;
}

void setFill(const kf::Ref<kf::ui::Image>& image, float fill) {
    if (kf::ui::Image* i = image.get()) i->setFillAmount(fill);
}

// A strength against its start; nothing while the start is unknown.
float shareOf(float strength, float start) { return start > 0.0f ? strength / start : 0.0f; }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The gold after one income tick, never above the cap.
float afterIncome(float gold, float maxGold, float goldAmount) {
    if (gold >= maxGold) return gold;
    return gold + std::min(goldAmount, maxGold - gold);
}

// What is drawn of `from` and its subtree, copied onto `to`: no body, tag or behaviour.
void copyLook(const kf::Object& from, kf::Object& to) {
    if (const auto* renderer = from.get<kf::MeshRenderer>()) to.add<kf::MeshRenderer>(*renderer);
    if (const auto* model = from.get<kf::MeshModel>()) to.add<kf::MeshModel>(*model);
    for (const kf::Object* child : from.transform().children()) {
        kf::Object& copy = to.createChild(child->name());
        copy.transform().setLocalPosition(child->transform().localPosition());
        copy.transform().setLocalRotation(child->transform().localRotation());
        copy.transform().setLocalScale(child->transform().localScale());
        copyLook(*child, copy);
        copy.setActive(child->activeSelf());
    }
}

const Unit* unitOf(const kf::Prefab* prefab) { return prefab ? prefab->root().getInChildren<Unit>() : nullptr; }
}  // namespace

// ---- Creation and the start of the battle ----

void CastleMultiplayer::awake() {
    boxSelection = object().get<BoxSelectUnits>();
    if (BoxSelectUnits* box = boxSelection.get()) box->setEnabled(false);
    findParts();
    if (ownedLocally()) DuelShared::of(engine()).LocalCastle = &object();
    else hideRemoteCamera();
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    master = net && net->client().isMasterClient();
    masterClientColor = sideColourOf(engine(), true);
    clientColor = sideColourOf(engine(), false);
    tagParts();
    object().setPersistent(true);
}

float CastleMultiplayer::clientBombCharge() const {
    return clientBombs_.isOpen() ? clientBombs_.charge(clock().time(), bombLoadingSpeed) : 0.0f;
}

bool CastleMultiplayer::ownedLocally() const {
    const auto* view = object().get<kf::NetworkView>();
    return view && view->isMine();
}

void CastleMultiplayer::findParts() {
    for (CastlePart& part : castleParts)
        if (!part.castlePart && !part.partName.empty()) part.castlePart = object().findChild(part.partName);
}

void CastleMultiplayer::hideRemoteCamera() {
    if (auto* camera = object().getInChildren<CamController>()) camera->object().setActive(false);
}

void CastleMultiplayer::tagParts() {
    const std::string& tag = mastersCastle() ? masterClientCastle : clientCastle;
    for (kf::Object* child : transform().children())
        if (!child->get<kf::Camera>()) child->setTag(tag);
}

void CastleMultiplayer::Initialize() {
    if (gameUI) {
        spdlog::warn("castle '{}': initialised already, a second start ignored", object().name());
        return;
    }
    gameUI = scene().findObjectOfType<GameUI>();
    if (!gameUI) {
        spdlog::error("castle '{}': no battle interface in the scene", object().name());
        return;
    }
    colourStrengthBars(*gameUI);
    // The master's own castle takes the start strengths, again when the other castle arrives after the start.
    if (CastleMultiplayer* own = DuelShared::of(engine()).localCastle(); master && own && own->gameUI)
        own->CollectCastleStrengths(true);
    colourFlags();
    if (master && !ownedLocally()) {
        openClientGoldAccount();
        clientBombs_.open(clock().time());
    }
    if (!ownedLocally()) return;
    invokeRepeating([this] { AddGold(); }, 1.0f, goldDelay);
    makeUnitButtons();
    if (BoxSelectUnits* box = boxSelection.get()) box->Initialize(*gameUI, *this);
    bindButtons();
    if (kf::Object* marker = gameUI->bombRange.get())
        if (auto* light = marker->get<kf::Light>()) light->spotAngle = bombRange;
    show(gameUI->boxSelectTarget, false);
}

void CastleMultiplayer::colourStrengthBars(GameUI& ui) const {
    const glm::vec4& own = master ? masterClientColor : clientColor;
    const glm::vec4& other = master ? clientColor : masterClientColor;
    if (kf::ui::Image* left = ui.leftCastleStrengthBar.get()) left->colour = own;
    if (kf::ui::Image* right = ui.rightCastleStrengthBar.get()) right->colour = other;
}

void CastleMultiplayer::ShowStartValues(GameUI& ui) {
    colourStrengthBars(ui);
    showPartStrengths(ui);
    showGold(ui);
}

void CastleMultiplayer::showPartStrengths(GameUI& ui) const {
    float own = 0.0f, other = 0.0f;
    for (const CastleMultiplayer* castle : scene().findObjectsOfType<CastleMultiplayer>())
        (castle->ownedLocally() ? own : other) = castle->TotalStrength();
    showStrengthValues(ui, own, own, other, other);
}

void CastleMultiplayer::colourFlags() {
    const glm::vec4& colour = mastersCastle() ? masterClientColor : clientColor;
    if (auto* look = object().get<SideLook>()) look->paint(colour);
    const float castleX = transform().position().x;
    // x / |x| alike for flag and castle; a flag or castle at x = 0 matches nothing.
    const float side = castleX / std::abs(castleX);
    scene().forEachWithTag(kFlagTag, [&](kf::Object& flag) {
        const float x = flag.transform().position().x;
        if (x / std::abs(x) != side) return;
        if (auto* renderer = flag.get<kf::MeshRenderer>()) renderer->material().colour = colour;
    });
}

void CastleMultiplayer::makeUnitButtons() {
    const kf::Prefab* buttonTemplate = gameUI->button;
    kf::Object* list = gameUI->characterList.get();
    if (!buttonTemplate || !list) return;
    for (std::size_t i = 0; i < troops.size(); ++i) {
        Troop& troop = troops[i];
        kf::Object& copy = scene().instantiate(*buttonTemplate, list);
        if (auto* outline = copy.get<kf::ui::Outline>()) {
            outline->effectColour = buttonHighlight;
            outline->setEnabled(i == 0 && highlightSelectedButton);
        }
        if (auto* image = copy.get<kf::ui::Image>()) image->sprite = buttonImageOf(i);
        copy.setName(std::to_string(i));
        if (auto* press = copy.get<kf::ui::Button>())
            press->onClick.add([castle = kf::Ref<CastleMultiplayer>(this), pressed = kf::ObjectRef(&copy)] {
                if (!castle || !pressed) return;
                int index = 0;
                const std::string& name = pressed->name();
                if (std::from_chars(name.data(), name.data() + name.size(), index).ec == std::errc())
                    castle->pressUnitButton(index);
            });
        const Unit* unit = unitOf(troop.deployableTroops);
        if (auto* caption = copy.getInChildren<kf::ui::Text>(); caption && unit)
            caption->text = "Price: " + generalNumber(float(troop.troopCosts)) + "\n Damage: " +
                            generalNumber(unit->damage) + "\n Health: " + generalNumber(unit->health);
        // The price stays in sight beside the picture; the caption above shows only on hover.
        if (kf::Object* tag = copy.findDescendant(kPriceTag))
            if (auto* price = tag->getInChildren<kf::ui::Text>()) price->text = generalNumber(float(troop.troopCosts));
        troop.button = &copy;
    }
    UpdateUnitButtons();  // dimmed from the start: the purse opens empty
}

std::string CastleMultiplayer::buttonImageOf(std::size_t type) const {
    // The type's picture in this castle's side colour as this screen draws it.
    return sidePictureOf(engine(), troops[type].buttonImage, mastersCastle());
}

void CastleMultiplayer::pressUnitButton(int type) {
    SelectUnit(type);
    // Chosen all the same, to deploy once the gold is there; the warning says why a deploy would fail now.
    if (type >= 0 && type < int(troops.size()) && gold < float(troops[std::size_t(type)].troopCosts)) GoldWarning();
}

void CastleMultiplayer::bindButtons() {
    const kf::Ref<CastleMultiplayer> self(this);
    if (kf::ui::Image* selection = gameUI->selectionButton.get())
        if (auto* press = selection->object().get<kf::ui::Button>())
            press->onClick.add([self] {
                if (self) self->ChangeSelectionMode();
            });
    if (kf::Object* bomb = gameUI->bombButton.get())
        if (auto* press = bomb->get<kf::ui::Button>())
            press->onClick.add([self] {
                if (self) self->PlaceBomb();
            });
}

// ---- Gold, unit types and deploying ----

void CastleMultiplayer::SelectUnit(int unit) {
    if (unit < 0 || unit >= int(troops.size())) {
        spdlog::warn("castle '{}': no unit type {} to choose", object().name(), unit);
        return;
    }
    if (highlightSelectedButton) {
        for (std::size_t i = 0; i < troops.size(); ++i)
            if (kf::Object* b = troops[i].button.get())
                if (auto* outline = b->get<kf::ui::Outline>()) outline->setEnabled(int(i) == unit);
    }
    selectedUnit = unit;
}

void CastleMultiplayer::UpdateUnitButtons() {
    for (const Troop& troop : troops)
        if (kf::Object* b = troop.button.get())
            if (auto* image = b->get<kf::ui::Image>()) image->colour = gold >= float(troop.troopCosts) ? kWhite : kUnaffordable;
}

void CastleMultiplayer::AddGold() {
    if (gold >= maxGold) return;
    gold = afterIncome(gold, maxGold, goldAmount);
    UpdateUnitButtons();
}

void CastleMultiplayer::openClientGoldAccount() {
    invokeRepeating([this] { clientGoldAccount_ = afterIncome(clientGoldAccount_, maxGold, goldAmount); }, 1.0f,
                    goldDelay);
}

bool CastleMultiplayer::IsPointerOverUIObject() const {
    const auto* events = engine().service<kf::ui::EventSystem>();
    return events && !events->raycastAll(engine().input().mousePosition()).empty();
}

bool CastleMultiplayer::pointerOverInterface() const {
    return kf::ui::isPointerOverUI(engine()) || IsPointerOverUIObject();
}

bool CastleMultiplayer::touchControls() const { return scene().find(MobileMultiplayer::kObjectName) != nullptr; }

bool CastleMultiplayer::bombArmed() const { return gameUI && shown(gameUI->bombRange); }

bool CastleMultiplayer::CompareTag(const std::string& tag) const {
    return tag == kGroundTag || tag == clientUnit || tag == masterClientUnit;
}

glm::vec3 CastleMultiplayer::MousePositionInWorld(bool groundOnly) const {
    const kf::Camera* camera = kf::Camera::main(scene());
    const auto* physics = engine().service<kf::PhysicsWorld>();
    if (!camera || !physics) return glm::vec3(0.0f);
    const auto hit = physics->raycast(camera->screenPointToRay(engine().input().mousePosition()));
    if (!hit || !hit->object) return glm::vec3(0.0f);
    const std::string& tag = hit->object->tag();
    if (!CompareTag(tag) || (groundOnly && tag != kGroundTag)) return glm::vec3(0.0f);
    return hit->point;
}

void CastleMultiplayer::TrySpawn() {
    const kf::Camera* camera = kf::Camera::main(scene());
    const auto* physics = engine().service<kf::PhysicsWorld>();
    if (!camera || !physics) return;
    const auto hit = physics->raycast(camera->screenPointToRay(engine().input().mousePosition()));
    if (!hit || !hit->object) return;
    if (hit->object->tag() == kGroundTag && CanSpawn(hit->point.x)) {
        if (selectedUnit < 0 || selectedUnit >= int(troops.size())) {
            spdlog::warn("castle '{}': no unit type {} to deploy", object().name(), selectedUnit);
            return;
        }
        const Troop& troop = troops[std::size_t(selectedUnit)];
        if (gold < float(troop.troopCosts)) {
            GoldWarning();
            return;
        }
        if (spawnCircle) scene().instantiate(*spawnCircle, hit->point, kNoRotation);
        const glm::vec3 deployPoint = hit->point + kUp * kDeployRaise;
        if (master) SpawnUnit(deployPoint, true, selectedUnit);
        else if (const auto* view = object().get<kf::NetworkView>())
            view->rpc("ClientSpawn", CallTarget::MasterClient, {deployPoint, std::int32_t(selectedUnit)});
        gold -= float(troop.troopCosts);
        UpdateUnitButtons();
        return;
    }
    if (bombArmed() && CompareTag(hit->object->tag())) SpawnBombMaster(hit->point);
}

bool CastleMultiplayer::onOwnHalf(float xPos) const {
    const float c = transform().position().x;
    return !((xPos > -kHalfLine && c < 0.0f) || (xPos < kHalfLine && c > 0.0f));
}

bool CastleMultiplayer::CanSpawn(float xPos) {
    if (selectionMode || bombArmed() || kf::ui::isPointerOverUI(engine())) return false;
    if (touchControls() && !DuelShared::of(engine()).deployMode) return false;
    if (!ownHalfOnly || onOwnHalf(xPos)) return true;
    EnemySide(transform().position().x < 0.0f ? 1 : 0);
    return false;
}

void CastleMultiplayer::GoldWarning() { startRoutine(goldWarningRoutine()); }

kf::Routine CastleMultiplayer::goldWarningRoutine() {
    if (!gameUI || shown(gameUI->goldWarning)) co_return;
    const kf::ObjectRef warning = gameUI->goldWarning;
    show(warning, true);
    co_await kf::seconds(2.0f);
    show(warning, false);
}

void CastleMultiplayer::EnemySide(int side) { startRoutine(wrongSideRoutine(side)); }

kf::Routine CastleMultiplayer::wrongSideRoutine(int side) {
    if (!gameUI || side < 0 || side >= int(gameUI->wrongSideWarnings.size())) co_return;
    const kf::ObjectRef warning = gameUI->wrongSideWarnings[std::size_t(side)];
    show(warning, true);
    co_await kf::seconds(1.0f);
    show(warning, false);
}

void CastleMultiplayer::SpawnUnit(const glm::vec3& position, bool masterClient, int selected) {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (!master || !net) {
        spdlog::warn("castle '{}': only the master creates units", object().name());
        return;
    }
    if (battleEnded) return;  // a raising still under way; the room goes with the result
    const bool skeletonWanted = selected == -1;
    if (!skeletonWanted && (selected < 0 || selected >= int(troops.size()))) {
        spdlog::warn("castle '{}': no unit type {} to create", object().name(), selected);
        return;
    }
    const kf::Prefab* prefab = skeletonWanted ? skeleton : troops[std::size_t(selected)].deployableTroops;
    if (!prefab) return;
    const glm::quat rotation = kf::eulerToQuat({0.0f, -90.0f, 0.0f}) * transform().rotation();
    kf::Object* unit = net->instantiate(prefab->name(), position, rotation);
    if (spawnEffect) net->instantiate(spawnEffect->name(), position, kNoRotation);
    if (!unit || !masterClient) return;
    if (Unit* u = unit->getInChildren<Unit>()) u->local = true;
}

// ---- Requests from the client, on the master's copy of the client's castle ----

bool CastleMultiplayer::clientRequestHere(const char* call) const {
    if (master && !ownedLocally()) return true;
    refusals().refuse(std::string(call) + "/castle",
                      "castle '{}': \"{}\" ignored: it is meant for the master's copy of the client's castle",
                      object().name(), call);
    return false;
}

bool CastleMultiplayer::withinBudget(RequestBudget& budget, const char* call) const {
    if (budget.take(clock().time())) return true;
    refusals().refuse(std::string(call) + "/rate", "\"{}\" dropped: more requests a second than a person makes", call);
    return false;
}

RefusalLog& CastleMultiplayer::refusals() const { return RefusalLog::of(engine()); }

bool CastleMultiplayer::overBattleGround(const glm::vec3& point) const {
    bool over = false;
    scene().forEachWithTag(kGroundTag, [&](kf::Object& ground) {
        const auto* box = ground.get<kf::BoxCollider>();
        if (over || !box) return;
        const glm::vec3 local = ground.transform().inverseTransformPoint(point) - box->center;
        const glm::vec3 half = box->size * 0.5f;
        const float topTolerance = kDeployHeightTolerance / std::max(ground.transform().lossyScale().y, 1e-6f);
        over = std::abs(local.x) <= half.x && std::abs(local.z) <= half.z && local.y >= -half.y &&
               local.y <= half.y + topTolerance;
    });
    return over;
}

bool CastleMultiplayer::acceptableDeploy(const glm::vec3& position, std::int32_t selected) const {
    if (selected < 0 || selected >= std::int32_t(troops.size())) {
        refusals().refuse("ClientSpawn/type", "\"ClientSpawn\" refused: unit type {} is not one of the {} types", selected,
                          troops.size());
        return false;
    }
    if (!finite(position)) {
        refusals().refuse("ClientSpawn/finite", "\"ClientSpawn\" refused: the point is not finite");
        return false;
    }
    if (!overBattleGround(position)) {
        refusals().refuse("ClientSpawn/ground", "\"ClientSpawn\" refused: ({}, {}, {}) is not over the battle ground",
                          position.x, position.y, position.z);
        return false;
    }
    if (ownHalfOnly && !onOwnHalf(position.x)) {
        refusals().refuse("ClientSpawn/half", "\"ClientSpawn\" refused: x = {} is not on the client's half", position.x);
        return false;
    }
    // One income tick of grace: the two players' clocks and the request's way
    // across put the client's purse a little ahead of the account at times;
    // a client can never run further ahead than that.
    const float cost = float(troops[std::size_t(selected)].troopCosts);
    if (clientGoldAccount_ + goldAmount < cost) {
        refusals().refuse("ClientSpawn/gold", "\"ClientSpawn\" refused: a unit of {} gold, with {} gold earned and not yet spent",
                          cost, clientGoldAccount_);
        return false;
    }
    return true;
}

void CastleMultiplayer::ClientSpawn(const glm::vec3& position, std::int32_t selected) {
    if (!clientRequestHere("ClientSpawn") || !withinBudget(spawnBudget_, "ClientSpawn") ||
        !acceptableDeploy(position, selected))
        return;
    clientGoldAccount_ -= float(troops[std::size_t(selected)].troopCosts);
    SpawnUnit(position, false, selected);
}

void CastleMultiplayer::MoveSelectedRPC(const glm::vec3& targetPosition, const std::vector<std::int32_t>& ids) {
    if (!clientRequestHere("MoveSelectedRPC") || !withinBudget(moveBudget_, "MoveSelectedRPC")) return;
    if (!finite(targetPosition)) {
        refusals().refuse("MoveSelectedRPC/finite", "\"MoveSelectedRPC\" refused: the target is not finite");
        return;
    }
    MoveSelected(targetPosition, clientUnitsOf(ids));
}

std::vector<Unit*> CastleMultiplayer::clientUnitsOf(const std::vector<std::int32_t>& ids) const {
    std::vector<std::int32_t> distinct = ids;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const std::size_t clientUnits = scene().countWithTag(clientUnit);
    distinct.resize(std::min(distinct.size(), clientUnits + kOrderIdsThatMayHaveDied));
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    std::vector<Unit*> units;
    for (std::int32_t id : distinct) {
        kf::Object* o = net ? net->find(id) : nullptr;
        Unit* unit = o ? o->getInChildren<Unit>() : nullptr;
        // A unit may have died while the order travelled.
        if (!unit) continue;
        if (unit->local) {
            refusals().refuse("MoveSelectedRPC/master unit", "\"MoveSelectedRPC\": unit {} is the master's, left alone", id);
            continue;
        }
        units.push_back(unit);
    }
    return units;
}

void CastleMultiplayer::BombRPC(const glm::vec3& position) {
    if (!clientRequestHere("BombRPC") || !withinBudget(bombBudget_, "BombRPC")) return;
    if (!finite(position)) {
        refusals().refuse("BombRPC/finite", "\"BombRPC\" refused: the point is not finite");
        return;
    }
    const double now = clock().time();
    if (!clientBombs_.full(now, bombLoadingSpeed, kBombGraceSeconds)) {
        refusals().refuse("BombRPC/charge", "\"BombRPC\" refused: the client's bomb is charged {:.0f} %",
                          100.0f * clientBombs_.charge(now, bombLoadingSpeed));
        return;
    }
    clientBombs_.spend(now);
    SpawnBomb(position, masterClientUnit);
}

// ---- Castle parts, strengths, kills and the end ----

void CastleMultiplayer::AttackCastle(kf::Object& castlePart, float damage) {
    for (std::size_t i = 0; i < castleParts.size(); ++i) {
        CastlePart& part = castleParts[i];
        if (part.castlePart.get() != &castlePart) continue;
        part.strength = std::max(part.strength - deltaTime() * damage, 0.0f);
        CheckCastle(int(i));
    }
}

void CastleMultiplayer::CheckCastle(int castlePartIndex) {
    // The master decides a part's fall; a client's early copy of a unit only lowers its own figures.
    if (!master || castlePartIndex < 0 || castlePartIndex >= int(castleParts.size()) ||
        castleParts[std::size_t(castlePartIndex)].strength > 0.0f)
        return;
    if (const auto* view = object().get<kf::NetworkView>())
        view->rpc("DestroyCastlePart", CallTarget::All, {std::int32_t(castlePartIndex)});
}

void CastleMultiplayer::DestroyCastlePart(std::int32_t castlePartIndex) {
    if (castlePartIndex < 0 || castlePartIndex >= std::int32_t(castleParts.size())) {
        refusals().refuse("DestroyCastlePart/index", "\"DestroyCastlePart\" ignored: castle '{}' has no part {}",
                          object().name(), castlePartIndex);
        return;
    }
    CastlePart& part = castleParts[std::size_t(castlePartIndex)];
    if (part.destroyed) return;
    if (master && part.strength > 0.0f) {
        refusals().refuse("DestroyCastlePart/standing", "\"DestroyCastlePart\" ignored: part {} of castle '{}' still stands at {}",
                          castlePartIndex, object().name(), part.strength);
        return;
    }
    part.destroyed = true;
    kf::Object* intact = part.castlePart.get();
    if (!intact) return;
    if (part.fractured)
        scene().instantiate(*part.fractured, intact->transform().position(), intact->transform().rotation());
    scene().destroy(*intact);
}

float CastleMultiplayer::TotalStrength() const {
    float sum = 0.0f;
    for (const CastlePart& part : castleParts) sum += part.strength;
    return sum;
}

void CastleMultiplayer::CollectCastleStrengths(bool initialization) {
    for (CastleMultiplayer* castle : scene().findObjectsOfType<CastleMultiplayer>()) {
        const float s = castle->TotalStrength();
        const bool mine = castle == this;
        (mine ? masterCastleStrength : clientCastleStrength) = s;
        if (initialization) (mine ? masterCastleStrengthStart : clientCastleStrengthStart) = s;
        if (s <= 0.0f) EndBattle(!mine);
    }
}

void CastleMultiplayer::DestroyUnit(kf::Object& unit, const std::string& type, const kf::Prefab* dieEffect) {
    const auto* view = unit.get<kf::NetworkView>();
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    // Deaths after the result count for nothing, and the room goes with it.
    if (!view || !view->isMine() || !net || battleEnded) return;
    if (dieEffect)
        net->instantiate(dieEffect->name(), unit.transform().position() + kUp * 2.0f, unit.transform().rotation());
    UnitKilled(unit.tag(), type);
    net->destroy(unit);
}

void CastleMultiplayer::UnitKilled(const std::string& tag, const std::string& type) {
    if (tag == clientUnit) {
        CastleMultiplayer* own = DuelShared::of(engine()).localCastle();
        if (!own) return;
        own->masterKills += 1;
        own->KillNotification(type);
        return;
    }
    clientKills += 1;
    if (const auto* view = object().get<kf::NetworkView>())
        view->rpc("ClientKillNotification", CallTarget::Others, {type});
}

void CastleMultiplayer::KillNotification(const std::string& unitType) {
    GameUI* ui = gameUI.get();
    if (!ui) ui = scene().findObjectOfType<GameUI>();
    kf::Object* list = ui ? ui->killList.get() : nullptr;
    if (!list || !ui->killLabel) return;
    kf::Object& notice = scene().instantiate(*ui->killLabel, list);
    if (auto* text = notice.getInChildren<kf::ui::Text>()) text->text = killNoticeText(unitType);
}

void CastleMultiplayer::ClientKillNotification(const std::string& type) {
    if (master || !mastersCastle()) {
        refusals().refuse("ClientKillNotification/castle",
                          "\"ClientKillNotification\" ignored: it is meant for the client's copy of the master's castle");
        return;
    }
    KillNotification(type);
}

void CastleMultiplayer::EndBattle(bool masterWon) {
    EndBattleLocally(battleDuration, masterWon, masterKills, clientKills);
    const auto* view = object().get<kf::NetworkView>();
    if (!view) return;
    view->rpc("EndBattleClient", CallTarget::Others, {battleDuration, masterWon, masterKills, clientKills});
    view->rpc("Disconnect", CallTarget::All);
}

void CastleMultiplayer::EndBattleLocally(float duration, bool masterWon, std::int32_t masterKillCount,
                                         std::int32_t clientKillCount) {
    GameUI* ui = gameUI.get();
    if (!ui) ui = scene().findObjectOfType<GameUI>();
    if (ui) {
        const bool lost = master != masterWon;
        if (kf::Object* panel = ui->battleResultPanel.get())
            if (auto* image = panel->get<kf::ui::Image>()) image->colour = lost ? loseColor : victoryColor;
        if (kf::Object* title = ui->battleResultTitle.get())
            if (auto* text = title->getInChildren<kf::ui::Text>()) text->text = lost ? "DEFEAT" : "VICTORY";
        setText(ui->battleResultKilledEnemies, std::to_string(master ? masterKillCount : clientKillCount));
        setText(ui->battleResultKilledAllies, std::to_string(master ? clientKillCount : masterKillCount));
        setText(ui->battleResultDuration, battleDurationText(duration));
        show(ui->gamePanel, false);
        ui->hideWarnings();
        show(ui->battleResultPanel, true);
    }
    for (CastleMultiplayer* castle : scene().findObjectsOfType<CastleMultiplayer>()) {
        if (!castle->battleEnded) castle->keepCastleInSight();  // once, though both castles may end it
        castle->battleEnded = true;
    }
    DuelShared::of(engine()).result = DuelResult::at(*this, duration, masterWon, masterKillCount, clientKillCount);
}

void CastleMultiplayer::keepCastleInSight() {
    // The castles leave with the room; a still copy of what stands of them
    // (the winner's whole castle) stays on the field behind the result, as
    // the fallen parts' ruins do.
    for (const CastlePart& part : castleParts) {
        const kf::Object* intact = part.castlePart.get();
        if (!intact || part.destroyed) continue;
        kf::Object& still = scene().create(intact->name() + " (standing)");
        still.transform().setPosition(intact->transform().position());
        still.transform().setRotation(intact->transform().rotation());
        still.transform().setLocalScale(intact->transform().localScale());
        copyLook(*intact, still);
    }
}

void CastleMultiplayer::EndBattleClient(float duration, bool masterWon, std::int32_t masterKillCount,
                                        std::int32_t clientKillCount) {
    if (master || !mastersCastle()) {
        refusals().refuse("EndBattleClient/castle",
                          "\"EndBattleClient\" ignored: it is meant for the client's copy of the master's castle");
        return;
    }
    EndBattleLocally(duration, masterWon, masterKillCount, clientKillCount);
}

void CastleMultiplayer::Disconnect() {
    if (!mastersCastle()) {
        refusals().refuse("Disconnect/castle", "\"Disconnect\" ignored: it comes through the master's castle");
        return;
    }
    // The master leaves only once it has decided the battle itself.
    if (master && !battleEnded) {
        refusals().refuse("Disconnect/early", "\"Disconnect\" ignored: the battle has not ended");
        return;
    }
    startRoutine(leaveRoomAfterRematchWindow());
}

void CastleMultiplayer::onDestroy() {
    // The client's castle taken away by its owner, who stays in the room, is
    // that side's surrender; its owner leaving the room is the opponent gone.
    if (!removedByItsOwner()) return;
    if (CastleMultiplayer* own = DuelShared::of(engine()).localCastle(); own && own != this) own->EndBattle(true);
}

bool CastleMultiplayer::removedByItsOwner() const {
    if (!master || ownedLocally() || !gameUI || battleEnded) return false;
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    const auto* view = object().get<kf::NetworkView>();
    return net && view && net->client().inRoom() && net->client().findPlayer(view->owner()) != nullptr;
}

kf::Routine CastleMultiplayer::leaveRoomAfterRematchWindow() {
    // The calls of this frame (a second castle falling in the same collection)
    // still go out and come in before the room is left; then the players stay
    // seated while REMATCH may be pressed. A rematch takes this castle away,
    // and this routine with it; the result panel's menu button leaves sooner.
    co_await kf::endOfFrame();
    co_await kf::seconds(DuelRematch::kWindowSeconds);
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (net && net->client().inRoom()) net->client().leaveRoom();
}

// ---- Bomb, selection mode and move orders ----

void CastleMultiplayer::PlaceBomb() {
    if (bombProgress >= 1.0f && gameUI) show(gameUI->bombRange, true);
}

void CastleMultiplayer::chargeBomb() {
    kf::ui::Image* bar = gameUI->bombLoadingBar.get();
    if (bombProgress < 1.0f) {
        bombProgress += deltaTime() * bombLoadingSpeed;
        if (bar && bar->colour != kRed) bar->colour = kRed;
    } else if (bar && bar->colour != kCyan) {
        bombProgress = 1.0f;
        bar->colour = kCyan;
    }
    setFill(gameUI->bombLoadingBar, bombProgress);
}

void CastleMultiplayer::UpdateBombRange() {
    const glm::vec3 p = MousePositionInWorld(false);
    if (p == glm::vec3(0.0f)) return;
    if (kf::Object* marker = gameUI->bombRange.get()) marker->transform().setPosition({p.x, kBombMarkerHeight, p.z});
}

void CastleMultiplayer::SpawnBombMaster(const glm::vec3& position) {
    bombProgress = 0.0f;
    show(gameUI->bombRange, false);
    if (master) SpawnBomb(position, clientUnit);
    else if (const auto* view = object().get<kf::NetworkView>())
        view->rpc("BombRPC", CallTarget::MasterClient, {position});
}

void CastleMultiplayer::SpawnBomb(const glm::vec3& spawnPosition, const std::string& targetTag) {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (!master || !net || battleEnded) return;
    if (bombExplosion) net->instantiate(bombExplosion->name(), spawnPosition, kNoRotation);
    const float reach = bombRange * 0.5f;
    for (kf::Object* target : scene().findWithTag(targetTag))
        if (glm::distance(target->transform().position(), spawnPosition) <= reach)
            if (Unit* unit = target->getInChildren<Unit>()) unit->Die();
}

void CastleMultiplayer::ChangeSelectionMode() {
    BoxSelectUnits* box = boxSelection.get();
    const bool on = box ? !box->enabled() : !selectionMode;
    if (box) box->setEnabled(on);
    selectionMode = on;
    if (gameUI)
        if (kf::ui::Image* button = gameUI->selectionButton.get()) button->colour = on ? kRed : kWhite;
    if (!on) {
        ClearSelection();
        if (gameUI) show(gameUI->boxSelectTarget, false);
    }
    kf::Object* touch = scene().find(MobileMultiplayer::kObjectName);
    if (touch && on && DuelShared::of(engine()).deployMode)
        if (auto* controls = touch->get<MobileMultiplayer>()) controls->ToggleDeployMode();
}

void CastleMultiplayer::ClearSelection() {
    scene().forEachObjectOfType<Unit>([](Unit& unit) { unit.selected = false; });
}

void CastleMultiplayer::CheckSelectionModeLabel() {
    const kf::Input& input = engine().input();
    if (selectionMode) {
        if (input.getMouseButtonDown(0)) clickTime = 0.0f;
        else if (clickTime < kHintPress && input.getMouseButtonUp(0) && !shown(gameUI->selectionModeLabel))
            startRoutine(selectionHintRoutine());
    }
    clickTime += deltaTime();
}

kf::Routine CastleMultiplayer::selectionHintRoutine() {
    const kf::ObjectRef label = gameUI->selectionModeLabel;
    show(label, true);
    co_await kf::seconds(1.0f);
    show(label, false);
}

std::vector<Unit*> CastleMultiplayer::SelectedUnits() const {
    std::vector<Unit*> units;
    for (Unit* unit : scene().findObjectsOfType<Unit>())
        if (unit->selected) units.push_back(unit);
    return units;
}

void CastleMultiplayer::moveOrder() {
    if (!shown(gameUI->boxSelectTarget)) show(gameUI->boxSelectTarget, true);
    const glm::vec3 target = MousePositionInWorld(true);
    if (target == glm::vec3(0.0f)) return;
    if (kf::Object* marker = gameUI->boxSelectTarget.get()) marker->transform().setPosition(target);
    const std::vector<Unit*> units = SelectedUnits();
    if (master) {
        MoveSelected(target, units);
        return;
    }
    std::vector<std::int32_t> ids;
    for (const Unit* unit : units)
        if (const auto* view = unit->object().get<kf::NetworkView>()) ids.push_back(view->networkId());
    if (const auto* view = object().get<kf::NetworkView>())
        view->rpc("MoveSelectedRPC", CallTarget::MasterClient, {target, ids});
}

void CastleMultiplayer::MoveSelected(const glm::vec3& targetPosition, const std::vector<Unit*>& units) {
    for (Unit* unit : units) unit->MoveToClick(targetPosition);
}

// ---- Every frame ----

void CastleMultiplayer::update() {
    if (!gameUI || battleEnded) return;
    battleDuration += deltaTime();
    if (ownedLocally()) ownerFrame();
    if (mastersCastle()) showStrengths();
}

void CastleMultiplayer::ownerFrame() {
    const kf::Input& input = engine().input();
    const bool primary = input.getMouseButtonDown(0);
    const bool tapMoves = touchControls() && DuelShared::of(engine()).selectionModeMove;
    if (fieldTap.update(input, pointerOverInterface()) && !tapMoves) {
        if (!pointerOverInterface()) TrySpawn();
    } else if (selectionMode && (input.getMouseButtonDown(1) || (primary && tapMoves))) {
        moveOrder();
    }
    CheckSelectionModeLabel();
    if (bombArmed()) UpdateBombRange();
    else chargeBomb();
    showGold(*gameUI);
    if (controlPressed(engine(), kf::Control::SelectionMode)) ChangeSelectionMode();
    else if (controlPressed(engine(), kf::Control::ClearSelection)) ClearSelection();
}

void CastleMultiplayer::showGold(GameUI& ui) const {
    // The bar and its text measure the same: the gold against the cap.
    setFill(ui.goldBar, maxGold > 0.0f ? gold / maxGold : 0.0f);
    setText(ui.goldText, generalNumber(gold) + " / " + generalNumber(maxGold));
}

void CastleMultiplayer::predictStrengths() {
    masterCastleStrength -= deltaTime() * strengthbarSpeedMaster;
    clientCastleStrength -= deltaTime() * strengthbarSpeedClient;
}

void CastleMultiplayer::showStrengths() {
    if (master) CollectCastleStrengths(false);
    else predictStrengths();
    const float own = master ? masterCastleStrength : clientCastleStrength;
    const float ownStart = master ? masterCastleStrengthStart : clientCastleStrengthStart;
    const float other = master ? clientCastleStrength : masterCastleStrength;
    const float otherStart = master ? clientCastleStrengthStart : masterCastleStrengthStart;
    GameUI* ui = gameUI.get();
    if (!ui) return;  // the battle ended in this collection, with the interface gone
    // Until the master's first figures the client's parts stand as the master's did at the start.
    if (ownStart == 0.0f && otherStart == 0.0f) showPartStrengths(*ui);
    else showStrengthValues(*ui, own, ownStart, other, otherStart);
}

void CastleMultiplayer::showStrengthValues(GameUI& ui, float own, float ownStart, float other, float otherStart) const {
    setText(ui.leftCastleStrengthText, wholeNumber(own));
    setText(ui.rightCastleStrengthText, wholeNumber(other));
    setFill(ui.leftCastleStrengthBar, shareOf(own, ownStart));
    setFill(ui.rightCastleStrengthBar, shareOf(other, otherStart));
}

// ---- The wire ----

void CastleMultiplayer::addRemoteOperations(kf::net::RemoteOperations& ops) {
    ops.add("ClientSpawn", [this](glm::vec3 position, std::int32_t selected) { ClientSpawn(position, selected); });
    ops.add("MoveSelectedRPC", [this](glm::vec3 target, std::vector<std::int32_t> ids) { MoveSelectedRPC(target, ids); });
    ops.add("BombRPC", [this](glm::vec3 position) { BombRPC(position); });
    ops.add("DestroyCastlePart", [this](std::int32_t index) { DestroyCastlePart(index); });
    ops.add("ClientKillNotification", [this](std::string type) { ClientKillNotification(type); });
    ops.add("EndBattleClient", [this](float duration, bool masterWon, std::int32_t masterKillCount,
                                      std::int32_t clientKillCount) {
        EndBattleClient(duration, masterWon, masterKillCount, clientKillCount);
    });
    ops.add("Disconnect", [this] { Disconnect(); });
}

bool CastleMultiplayer::writeStream(kf::net::StreamWriter& writer) {
    if (!master || !ownedLocally()) return false;
    writer.write(masterCastleStrength);
    writer.write(clientCastleStrength);
    return true;
}

void CastleMultiplayer::readStream(kf::net::StreamReader& reader, const kf::net::CallInfo& info) {
    // Only the client's copy of the master's castle reads; the master takes no castle stream.
    if (master) {
        refusals().refuse("castle stream/master", "castle stream from actor {} refused: the master streams both castles",
                          info.sender);
        return;
    }
    if (!mastersCastle()) return;
    const float masterValue = reader.readFloat();
    const float clientValue = reader.readFloat();
    if (reader.failed()) {
        refusals().refuse("castle stream/shape", "castle stream from actor {} dropped: {}", info.sender, reader.error());
        return;
    }
    const float now = float(clock().time());
    if (masterCastleStrengthStart == 0.0f) {
        masterCastleStrengthStart = masterCastleStrength = masterValue;
        clientCastleStrengthStart = clientCastleStrength = clientValue;
    } else if (lastSerializeTime != 0.0f && now > lastSerializeTime) {
        // Two packets in one frame leave the speeds as they were: no time passed between them.
        strengthbarSpeedMaster = (lastMasterCastleStrength - masterValue) / (now - lastSerializeTime);
        strengthbarSpeedClient = (lastClientCastleStrength - clientValue) / (now - lastSerializeTime);
    }
    lastSerializeTime = now;
    lastClientCastleStrength = clientValue;
    lastMasterCastleStrength = masterValue;
}

}  // namespace keepfall::duel
