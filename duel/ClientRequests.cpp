#include "duel/ClientRequests.h"

#include <algorithm>
#include <cmath>

#include "duel/CastleControls.h"
#include "duel/CastleMultiplayer.h"
#include "duel/RefusalLog.h"
#include "duel/Unit.h"
#include "platform/core/Engine.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/physics/BoxCollider.h"

namespace keepfall::duel {

namespace {
// How far above the ground's top a deploy point may lie: the client raises its
// ground hit by a quarter metre, and the ground may be a little uneven.
constexpr float kDeployHeightTolerance = 1.0f;
// How far the client's bomb charge may run ahead of the master's account, in
// seconds of charging: the two clocks, and the way across of the request that
// emptied it, which reaches the master a little after the client emptied its own.
constexpr float kBombGraceSeconds = 1.0f;
// An order cannot name more of the client's units than it has: past that many
// distinct ids, and a bomb's worth that died while the order travelled, no id is looked at.
constexpr std::size_t kOrderIdsThatMayHaveDied = 32;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void ClientRequests::openAccounts(float gold, float bombCharge) const {
    CastleMultiplayer& c = castle_;
    c.clientGoldAccount_ = gold;
    c.invokeRepeating([&c] { c.clientGoldAccount_ = c.afterIncome(c.clientGoldAccount_); }, 1.0f,
                      c.goldDelay);
    // Opened as long ago as the charge took to fill.
    const double charging = c.bombLoadingSpeed > 0.0f ? double(bombCharge / c.bombLoadingSpeed) : 0.0;
    c.clientBombs_.open(c.clock().time() - charging);
}

bool ClientRequests::requestHere(const char* call) const {
    if (castle_.master && !castle_.ownedLocally()) return true;
    castle_.refusals().refuse(std::string(call) + "/castle",
                              "castle '{}': \"{}\" ignored: it is meant for the master's copy of the client's castle",
                              castle_.object().name(), call);
    return false;
}

bool ClientRequests::withinBudget(RequestBudget& budget, const char* call) const {
    if (budget.take(castle_.clock().time())) return true;
    castle_.refusals().refuse(std::string(call) + "/rate", "\"{}\" dropped: more requests a second than a person makes",
                              call);
    return false;
}

bool ClientRequests::overBattleGround(const glm::vec3& point) const {
    bool over = false;
    castle_.scene().forEachWithTag(CastleMultiplayer::kGroundTag, [&](kf::Object& ground) {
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

bool ClientRequests::acceptableDeploy(const glm::vec3& position, std::int32_t selected) const {
    RefusalLog& refusals = castle_.refusals();
    if (selected < 0 || selected >= std::int32_t(castle_.troops.size())) {
        refusals.refuse("ClientSpawn/type", "\"ClientSpawn\" refused: unit type {} is not one of the {} types", selected,
                        castle_.troops.size());
        return false;
    }
    if (!finite(position)) {
        refusals.refuse("ClientSpawn/finite", "\"ClientSpawn\" refused: the point is not finite");
        return false;
    }
    if (!overBattleGround(position)) {
        refusals.refuse("ClientSpawn/ground", "\"ClientSpawn\" refused: ({}, {}, {}) is not over the battle ground",
                        position.x, position.y, position.z);
        return false;
    }
    if (castle_.ownHalfOnly && !castle_.onOwnHalf(position.x)) {
        refusals.refuse("ClientSpawn/half", "\"ClientSpawn\" refused: x = {} is not on the client's half", position.x);
        return false;
    }
    // One income tick of grace: the two players' clocks and the request's way
    // across put the client's purse a little ahead of the account at times;
    // a client can never run further ahead than that.
    const float cost = float(castle_.troops[std::size_t(selected)].troopCosts);
    if (castle_.clientGoldAccount_ + castle_.goldAmount < cost) {
        refusals.refuse("ClientSpawn/gold", "\"ClientSpawn\" refused: a unit of {} gold, with {} gold earned and not yet spent",
                        cost, castle_.clientGoldAccount_);
        return false;
    }
    return true;
}

void ClientRequests::clientSpawn(const glm::vec3& position, std::int32_t selected) const {
    if (!requestHere("ClientSpawn") || !withinBudget(castle_.spawnBudget_, "ClientSpawn") ||
        !acceptableDeploy(position, selected))
        return;
    castle_.clientGoldAccount_ -= float(castle_.troops[std::size_t(selected)].troopCosts);
    castle_.SpawnUnit(position, false, selected);
}

void ClientRequests::moveSelected(const glm::vec3& targetPosition, const std::vector<std::int32_t>& ids) const {
    if (!requestHere("MoveSelectedRPC") || !withinBudget(castle_.moveBudget_, "MoveSelectedRPC")) return;
    if (!finite(targetPosition)) {
        castle_.refusals().refuse("MoveSelectedRPC/finite", "\"MoveSelectedRPC\" refused: the target is not finite");
        return;
    }
    CastleControls::moveSelected(targetPosition, clientUnitsOf(ids));
}

std::vector<Unit*> ClientRequests::clientUnitsOf(const std::vector<std::int32_t>& ids) const {
    std::vector<std::int32_t> distinct = ids;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const std::size_t clientUnits = castle_.scene().countWithTag(castle_.clientUnit);
    distinct.resize(std::min(distinct.size(), clientUnits + kOrderIdsThatMayHaveDied));
    const kf::NetworkSystem* net = kf::NetworkSystem::of(castle_.engine());
    std::vector<Unit*> units;
    for (std::int32_t id : distinct) {
        kf::Object* o = net ? net->find(id) : nullptr;
        Unit* unit = o ? o->getInChildren<Unit>() : nullptr;
        // A unit may have died while the order travelled.
        if (!unit) continue;
        if (unit->local) {
            castle_.refusals().refuse("MoveSelectedRPC/master unit",
                                      "\"MoveSelectedRPC\": unit {} is the master's, left alone", id);
            continue;
        }
        units.push_back(unit);
    }
    return units;
}

void ClientRequests::bomb(const glm::vec3& position) const {
    if (!requestHere("BombRPC") || !withinBudget(castle_.bombBudget_, "BombRPC")) return;
    if (!finite(position)) {
        castle_.refusals().refuse("BombRPC/finite", "\"BombRPC\" refused: the point is not finite");
        return;
    }
    const double now = castle_.clock().time();
    BombAccount& bombs = castle_.clientBombs_;
    if (!bombs.full(now, castle_.bombLoadingSpeed, kBombGraceSeconds)) {
        castle_.refusals().refuse("BombRPC/charge", "\"BombRPC\" refused: the client's bomb is charged {:.0f} %",
                                  100.0f * bombs.charge(now, castle_.bombLoadingSpeed));
        return;
    }
    bombs.spend(now);
    castle_.SpawnBomb(position, castle_.masterClientUnit);
}

}  // namespace keepfall::duel
