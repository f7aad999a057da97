/*
 * Runs one duel castle on either player's machine and decides by role which copy acts. Most
 * methods wrap this castle in a short-lived helper and pass the call on, so gold, strengths and
 * flags stay in the fields here and the helpers share them. awake settles ownership and the master
 * role first, because tags, guards and the stream depend on both. Initialize then finds the battle
 * interface, and update stays idle until it has. Client requests come in through the remote
 * operations and are tested on the master, while strengths flow back through writeStream and
 * readStream.
 */
#include "duel/CastleMultiplayer.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "duel/BattleEnd.h"
#include "duel/BoxSelectUnits.h"
#include "duel/CastleAuthority.h"
#include "duel/CastleControls.h"
#include "duel/CastleInterface.h"
#include "duel/CastleWidgets.h"
#include "duel/ClientRequests.h"
#include "duel/DuelCastleSpawn.h"
#include "duel/DuelRematch.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "duel/RefusalLog.h"
#include "duel/SideLook.h"
#include "duel/Unit.h"
#include "frontend/camera/CamController.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"
#include "platform/physics/PointerRay.h"
#include "platform/render/Light.h"
#include "platform/ui/EventSystem.h"

namespace keepfall::duel {

namespace {
constexpr float kHalfLine = 2.0f;  // the strip |x| < 2 belongs to neither half
}  // namespace

// ---- Creation and the start of the battle ----

void CastleMultiplayer::awake() {
    boxSelection = object().get<BoxSelectUnits>();
    // Box selection stays off while there is no battle interface; Initialize hands it one later,
    // and only on the owner's castle.
    if (BoxSelectUnits* box = boxSelection.get()) box->setEnabled(false);
    findParts();
    const auto* view = object().get<kf::NetworkView>();
    // Has to come before any use of ownedLocally() or mastersCastle(). A castle without a network
    // view counts as not owned.
    ownedHere_ = view && view->isMine();
    // Initialize and onDestroy use this entry to reach the player's own castle while they run on
    // the other one.
    if (ownedLocally()) DuelShared::of(engine()).LocalCastle = &object();
    else hideRemoteCamera();
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    // Needed before tagParts, which picks the tag by comparing this flag with the ownership.
    // Without a network system the castle is not the master's.
    master = net && net->client().isMasterClient();
    masterClientColor = sideColourOf(engine(), true);
    clientColor = sideColourOf(engine(), false);
    if (master && !ownedLocally()) keepClientsCastleInPlace(engine(), object());
    tagParts();
    object().setPersistent(true);
}

// The account is opened only on the master's copy of the client's castle, so the other copies
// report 0.
float CastleMultiplayer::clientBombCharge() const {
    return clientBombs_.isOpen() ? clientBombs_.charge(clock().time(), bombLoadingSpeed) : 0.0f;
}

// A part that already has its handle keeps it, and one without a name is skipped.
void CastleMultiplayer::findParts() {
    for (CastlePart& part : castleParts)
        if (!part.castlePart && !part.partName.empty()) part.castlePart = object().findChild(part.partName);
}

void CastleMultiplayer::hideRemoteCamera() {
    if (auto* camera = object().getInChildren<CamController>()) camera->object().setActive(false);
}

// Depends on mastersCastle(), which holds when ownership and role agree: owned on the master
// (true, true) or not owned on the client (false, false). A change of role therefore makes the
// tags stale until this runs again. Only direct children are tagged, and a child with a camera
// keeps its own tag.
void CastleMultiplayer::tagParts() {
    const std::string& tag = mastersCastle() ? masterClientCastle : clientCastle;
    for (kf::Object* child : transform().children())
        if (!child->get<kf::Camera>()) child->setTag(tag);
}

// A set gameUI also marks the castle as started. A second pass would schedule the income twice and
// double the gold, so it is turned away; a failed search leaves gameUI empty, and a later call may
// try again.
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
    const CastleInterface ui(*this);
    ui.colourStrengthBars(*gameUI);
    // The master's own castle takes the start strengths, again when the other castle arrives after the start.
    if (CastleMultiplayer* own = DuelShared::of(engine()).localCastle(); master && own && own->gameUI)
        own->CollectCastleStrengths(true);
    ui.colourFlags();
    // Stands before the owner's return because this copy belongs to the other player. Both
    // accounts start empty, as the client's own gold does at the start.
    if (master && !ownedLocally()) ClientRequests(*this).openAccounts(0.0f, 0.0f);
    if (!ownedLocally()) return;
    // The first income comes after one second, then one every goldDelay seconds. openAccounts
    // keeps the same beat for the client's gold; if only one of them changed, the master's count
    // would drift from the client's purse and deploys could be refused.
    invokeRepeating([this] { AddGold(); }, 1.0f, goldDelay);
    ui.makeUnitButtons();
    if (BoxSelectUnits* box = boxSelection.get()) box->Initialize(*gameUI, *this);
    ui.bindButtons();
    // The range marker is a spot light, so bombRange is used here as a cone angle.
    if (kf::Object* marker = gameUI->bombRange.get())
        if (auto* light = marker->get<kf::Light>()) light->spotAngle = bombRange;
    kf::setShown(gameUI->boxSelectTarget, false);
}

// Takes the interface as an argument because gameUI is still empty before the start. Storing it
// here would make Initialize take itself for a second start.
void CastleMultiplayer::ShowStartValues(GameUI& ui) { CastleInterface(*this).showStartValues(ui); }

// ---- Gold, unit types and deploying ----

void CastleMultiplayer::SelectUnit(int unit) { CastleInterface(*this).selectUnit(unit); }
void CastleMultiplayer::UpdateUnitButtons() { CastleInterface(*this).updateUnitButtons(); }
void CastleMultiplayer::GoldWarning() { CastleInterface(*this).goldWarning(); }
void CastleMultiplayer::EnemySide(int side) { CastleInterface(*this).enemySide(side); }

// The last income is cut to fit: with a cap of 1000 and an income of 100, a purse of 950 gains
// only 50. A purse already at or over the cap comes back unchanged. The owner's gold and the
// master's account both use this, so they grow by the same rule.
float CastleMultiplayer::afterIncome(float purse) const {
    if (purse >= maxGold) return purse;
    return purse + std::min(goldAmount, maxGold - purse);
}

void CastleMultiplayer::AddGold() {
    if (gold >= maxGold) return;
    gold = afterIncome(gold);
    UpdateUnitButtons();
}

// Any interface element under the pointer counts. Without an event system the answer is false.
bool CastleMultiplayer::IsPointerOverUIObject() const {
    const auto* events = engine().service<kf::ui::EventSystem>();
    return events && !events->raycastAll(engine().input().mousePosition()).empty();
}

std::optional<kf::RaycastHit> CastleMultiplayer::pointerHit() const {
    auto hit = kf::hitThrough(engine(), kf::Camera::main(scene()), engine().input().mousePosition());
    // A hit that carries no object counts as no hit, so callers may use hit->object without a test
    // of their own.
    if (!hit || !hit->object) return std::nullopt;
    return hit;
}

// The zero vector stands for no usable hit, so a caller has to test for it before using the point.
// With groundOnly a unit under the pointer gives zero too; without it, a point on a unit of either
// side is accepted.
glm::vec3 CastleMultiplayer::MousePositionInWorld(bool groundOnly) const {
    const auto hit = pointerHit();
    if (!hit) return glm::vec3(0.0f);
    const std::string& tag = hit->object->tag();
    if (!CompareTag(tag) || (groundOnly && tag != kGroundTag)) return glm::vec3(0.0f);
    return hit->point;
}

bool CastleMultiplayer::CompareTag(const std::string& tag) const {
    return tag == kGroundTag || tag == clientUnit || tag == masterClientUnit;
}

void CastleMultiplayer::TrySpawn() { CastleControls(*this).trySpawn(); }
bool CastleMultiplayer::CanSpawn(float xPos) { return CastleControls(*this).canSpawn(xPos); }

// The castle's own x tells which half is its own. For a castle at x = -30, a point at -5 or
// exactly -2 passes and one at -1.5 does not; for a castle at 30 the limit is +2. A NaN makes both
// comparisons false and so passes, which is why acceptableDeploy tests for finite points first.
bool CastleMultiplayer::onOwnHalf(float xPos) const {
    const float c = transform().position().x;
    return !((xPos > -kHalfLine && c < 0.0f) || (xPos < kHalfLine && c > 0.0f));
}

// For a client's deploy, clientSpawn has checked the type, point and gold and taken the cost
// before it calls this with masterClient false.
void CastleMultiplayer::SpawnUnit(const glm::vec3& position, bool masterClient, int selected) {
    CastleAuthority(*this).spawnUnit(position, masterClient, selected);
}

// ---- Requests from the client, on the master's copy of the client's castle ----

void CastleMultiplayer::ClientSpawn(const glm::vec3& position, std::int32_t selected) {
    // The tests stop at the first refusal: the right copy, the request rate, then type, finite
    // point, ground, half and gold. The account is charged only once all have passed.
    ClientRequests(*this).clientSpawn(position, selected);
}

void CastleMultiplayer::MoveSelectedRPC(const glm::vec3& targetPosition, const std::vector<std::int32_t>& ids) {
    // The ids are sorted, freed of duplicates and cut to the client's unit count plus 32, so with
    // 10 units at most 42 are looked up. Ids that no longer lead to a unit are skipped, and so are
    // the master's units.
    ClientRequests(*this).moveSelected(targetPosition, ids);
}

// The charge is measured on the master's clock: at 0.05 a second a full one takes 20 seconds, with
// one second of grace. It is spent before the bomb is made, so the next request starts from the
// emptied account.
void CastleMultiplayer::BombRPC(const glm::vec3& position) { ClientRequests(*this).bomb(position); }

RefusalLog& CastleMultiplayer::refusals() const { return RefusalLog::of(engine()); }

// ---- Castle parts, strengths, kills and the end ----

void CastleMultiplayer::AttackCastle(kf::Object& castlePart, float damage) {
    CastleAuthority(*this).attackCastle(castlePart, damage);
}
void CastleMultiplayer::CheckCastle(int castlePartIndex) { CastleAuthority(*this).checkCastle(castlePartIndex); }
void CastleMultiplayer::DestroyCastlePart(std::int32_t castlePartIndex) {
    CastleAuthority(*this).destroyCastlePart(castlePartIndex);
}
// Adds up every part, whether marked destroyed or not, so a fallen part counts with whatever
// strength it has left.
float CastleMultiplayer::TotalStrength() const {
    float sum = 0.0f;
    for (const CastlePart& part : castleParts) sum += part.strength;
    return sum;
}
void CastleMultiplayer::CollectCastleStrengths(bool initialization) {
    CastleAuthority(*this).collectCastleStrengths(initialization);
}
void CastleMultiplayer::DestroyUnit(kf::Object& unit, const std::string& type, const kf::Prefab* dieEffect) {
    CastleAuthority(*this).destroyUnit(unit, type, dieEffect);
}
void CastleMultiplayer::UnitKilled(const std::string& tag, const std::string& type) {
    CastleAuthority(*this).unitKilled(tag, type);
}
void CastleMultiplayer::KillNotification(const std::string& unitType) { CastleAuthority(*this).killNotification(unitType); }

void CastleMultiplayer::ClientKillNotification(const std::string& type) {
    // Both tests are needed: the first turns away both castles on the master, the second the
    // client's own castle.
    if (master || !mastersCastle()) {
        refusals().refuse("ClientKillNotification/castle",
                          "\"ClientKillNotification\" ignored: it is meant for the client's copy of the master's castle");
        return;
    }
    KillNotification(type);
}

void CastleMultiplayer::EndBattle(bool masterWon) { BattleEnd(*this).endBattle(masterWon); }

void CastleMultiplayer::EndBattleLocally(float duration, bool masterWon, std::int32_t masterKillCount,
                                         std::int32_t clientKillCount) {
    BattleEnd(*this).endBattleLocally(duration, masterWon, masterKillCount, clientKillCount);
}

// Duration and kills arrive as arguments, so the client ends the battle on the master's figures
// and not on its own battleDuration.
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
    // Only the client's castle on the master gets this far, so the master has won. The call goes
    // through the master's own castle because this one is being destroyed.
    if (CastleMultiplayer* own = DuelShared::of(engine()).localCastle(); own && own != this) own->EndBattle(true);
}

// A castle removed before Initialize or after the end of the battle decides nothing. The last test
// looks for the owner among the room's players: a player who has left is not found, and the
// removal is then no surrender.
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
    // Looked up after the waits, since the room may have been left in the meantime.
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (net && net->client().inRoom()) net->client().leaveRoom();
}

// ---- Bomb, selection mode and move orders ----

void CastleMultiplayer::PlaceBomb() { CastleControls(*this).placeBomb(); }
void CastleMultiplayer::UpdateBombRange() { CastleControls(*this).updateBombRange(); }
void CastleMultiplayer::SpawnBombMaster(const glm::vec3& position) { CastleControls(*this).spawnBombMaster(position); }
// targetTag names the side the bomb is meant for; a client's bomb comes with masterClientUnit.
void CastleMultiplayer::SpawnBomb(const glm::vec3& spawnPosition, const std::string& targetTag) {
    CastleAuthority(*this).spawnBomb(spawnPosition, targetTag);
}
void CastleMultiplayer::ChangeSelectionMode() { CastleControls(*this).changeSelectionMode(); }
void CastleMultiplayer::ClearSelection() { CastleControls(*this).clearSelection(); }
void CastleMultiplayer::CheckSelectionModeLabel() { CastleControls(*this).checkSelectionModeLabel(); }
// Searches the whole scene on each call and goes by the selected flag alone, not by side. The
// plain pointers are good only while the units live, so the list should not be kept for later
// frames.
std::vector<Unit*> CastleMultiplayer::SelectedUnits() const {
    std::vector<Unit*> units;
    for (Unit* unit : scene().findObjectsOfType<Unit>())
        if (unit->selected) units.push_back(unit);
    return units;
}
// The client's orders end in the same static helper, so units of both sides are moved by the same
// code.
void CastleMultiplayer::MoveSelected(const glm::vec3& targetPosition, const std::vector<Unit*>& units) {
    CastleControls::moveSelected(targetPosition, units);
}

// ---- Every frame ----

void CastleMultiplayer::update() {
    // battleDuration therefore counts only the time between Initialize and the end of the battle.
    if (!gameUI || battleEnded) return;
    battleDuration += deltaTime();
    if (ownedLocally()) CastleControls(*this).ownerFrame();
    // Of the two castles on a player's side only the master's passes this test, so the strengths
    // are drawn once a frame.
    if (mastersCastle()) CastleInterface(*this).showStrengths();
}

// ---- The wire ----

void CastleMultiplayer::addRemoteOperations(kf::net::RemoteOperations& ops) {
    // Every copy registers the same operations whatever its role, so a call meant for one copy has
    // to be sorted out in its handler, as requestHere does for the client's requests.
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

// Only the master's own castle writes, and it carries both strengths. readStream takes them in
// this order, master first, so the two must change together.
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
    // One test covers both reads, and nothing has been stored yet, so a short packet leaves the
    // earlier values and speeds untouched.
    if (reader.failed()) {
        refusals().refuse("castle stream/shape", "castle stream from actor {} dropped: {}", info.sender, reader.error());
        return;
    }
    const float now = float(clock().time());
    // A start strength of zero marks the first packet, which sets both the start and the current
    // values. Later packets change only the speeds and the last values here.
    if (masterCastleStrengthStart == 0.0f) {
        masterCastleStrengthStart = masterCastleStrength = masterValue;
        clientCastleStrengthStart = clientCastleStrength = clientValue;
    } else if (lastSerializeTime != 0.0f && now > lastSerializeTime) {
        // Two packets in one frame leave the speeds as they were: no time passed between them.
        strengthbarSpeedMaster = (lastMasterCastleStrength - masterValue) / (now - lastSerializeTime);
        // Speeds are strength lost per second, positive while a castle weakens: from 500 to 480 in
        // half a second gives 40. The first packet has no earlier one to compare with, so it sets
        // no speed.
        strengthbarSpeedClient = (lastClientCastleStrength - clientValue) / (now - lastSerializeTime);
    }
    // Kept for every accepted packet, the first included, because the next one measures its time
    // and loss from here.
    lastSerializeTime = now;
    lastClientCastleStrength = clientValue;
    lastMasterCastleStrength = masterValue;
}

}  // namespace keepfall::duel
