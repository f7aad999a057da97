/*
 * Carries out the binding acts of a battle on a castle: creating units and bombs, wearing parts
 * down, adding up strengths and counting kills. Damage runs from `attackCastle` to `checkCastle`,
 * which on the master sends `DestroyCastlePart` to all, and `destroyCastlePart` then swaps the
 * part for its fractured prefab. `collectCastleStrengths` reads the totals that remain and ends
 * the battle when one reaches zero. The state lives in the castle, above all `battleEnded`, after
 * which creations and deaths are dropped.
 */
#include "duel/CastleAuthority.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/DuelText.h"
#include "duel/GameUI.h"
#include "duel/RefusalLog.h"
#include "duel/Unit.h"
#include "platform/core/Engine.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

namespace {
using kf::net::CallTarget;

const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}  // namespace

// ---- Creations ----

void CastleAuthority::spawnUnit(const glm::vec3& position, bool masterClient, int selected) const {
    kf::NetworkSystem* net = kf::NetworkSystem::of(castle_.engine());
    if (!castle_.master || !net) {
        spdlog::warn("castle '{}': only the master creates units", castle_.object().name());
        return;
    }
    if (castle_.battleEnded) return;  // a raising still under way; the room goes with the result
    // -1 asks for the skeleton; other values must index `troops`. With 3 troops, 0 to 2 pass,
    // while 3 or -2 is refused with a warning.
    const bool skeletonWanted = selected == -1;
    if (!skeletonWanted && (selected < 0 || selected >= int(castle_.troops.size()))) {
        spdlog::warn("castle '{}': no unit type {} to create", castle_.object().name(), selected);
        return;
    }
    const kf::Prefab* prefab = skeletonWanted ? castle_.skeleton : castle_.troops[std::size_t(selected)].deployableTroops;
    if (!prefab) return;
    const glm::quat rotation = kf::eulerToQuat({0.0f, -90.0f, 0.0f}) * castle_.transform().rotation();
    kf::Object* unit = net->instantiate(prefab->name(), position, rotation);
    if (castle_.spawnEffect) net->instantiate(castle_.spawnEffect->name(), position, kNoRotation);
    if (!unit || !masterClient) return;
    if (Unit* u = unit->getInChildren<Unit>()) u->local = true;
}

void CastleAuthority::spawnBomb(const glm::vec3& spawnPosition, const std::string& targetTag) const {
    kf::NetworkSystem* net = kf::NetworkSystem::of(castle_.engine());
    if (!castle_.master || !net || castle_.battleEnded) return;
    if (castle_.bombExplosion) net->instantiate(castle_.bombExplosion->name(), spawnPosition, kNoRotation);
    // `bombRange` is a diameter: at 10, a unit 5 away still dies and one 5.1 away lives.
    const float reach = castle_.bombRange * 0.5f;
    for (kf::Object* target : castle_.scene().findWithTag(targetTag))
        if (glm::distance(target->transform().position(), spawnPosition) <= reach)
            if (Unit* unit = target->getInChildren<Unit>()) unit->Die();
}

// ---- Castle parts and strengths ----

void CastleAuthority::attackCastle(kf::Object& castlePart, float damage) const {
    for (std::size_t i = 0; i < castle_.castleParts.size(); ++i) {
        CastlePart& part = castle_.castleParts[i];
        if (part.castlePart.get() != &castlePart) continue;
        // `damage` is per second, so an attacker has to call this every frame while it strikes: 20
        // over a frame of 0.05 s takes 1 off. The floor keeps a part from going below 0.
        part.strength = std::max(part.strength - castle_.deltaTime() * damage, 0.0f);
        checkCastle(int(i));
    }
}

void CastleAuthority::checkCastle(int castlePartIndex) const {
    // The master decides a part's fall; a client's early copy of a unit only lowers its own figures.
    if (!castle_.master || castlePartIndex < 0 || castlePartIndex >= int(castle_.castleParts.size()) ||
        castle_.castleParts[std::size_t(castlePartIndex)].strength > 0.0f)
        return;
    if (const auto* view = castle_.object().get<kf::NetworkView>())
        view->rpc("DestroyCastlePart", CallTarget::All, {std::int32_t(castlePartIndex)});
}

void CastleAuthority::destroyCastlePart(std::int32_t castlePartIndex) const {
    if (castlePartIndex < 0 || castlePartIndex >= std::int32_t(castle_.castleParts.size())) {
        castle_.refusals().refuse("DestroyCastlePart/index", "\"DestroyCastlePart\" ignored: castle '{}' has no part {}",
                                  castle_.object().name(), castlePartIndex);
        return;
    }
    CastlePart& part = castle_.castleParts[std::size_t(castlePartIndex)];
    // `checkCastle` sends the message again for each hit on a part already at 0, so repeats are
    // normal here and only the first may act.
    if (part.destroyed) return;
    // Only the master holds the message against its own figures. A client's may lag behind, so it
    // lets the part fall even with strength left.
    if (castle_.master && part.strength > 0.0f) {
        castle_.refusals().refuse("DestroyCastlePart/standing",
                                  "\"DestroyCastlePart\" ignored: part {} of castle '{}' still stands at {}",
                                  castlePartIndex, castle_.object().name(), part.strength);
        return;
    }
    // Marked before the object is looked up, so a part whose object is already gone still counts
    // as fallen.
    part.destroyed = true;
    kf::Object* intact = part.castlePart.get();
    if (!intact) return;
    // The fractured copy takes its place and rotation from the intact object, so it has to be made
    // before that one is destroyed.
    if (part.fractured)
        castle_.scene().instantiate(*part.fractured, intact->transform().position(), intact->transform().rotation());
    castle_.scene().destroy(*intact);
}

// This castle's total goes into the master's fields and the other's into the client's. With
// `initialization` they are also kept as the starts that later strengths are measured against.
// `EndBattle` gets true when the fallen castle is the other one.
void CastleAuthority::collectCastleStrengths(bool initialization) const {
    for (CastleMultiplayer* castle : castle_.scene().findObjectsOfType<CastleMultiplayer>()) {
        const float s = castle->TotalStrength();
        const bool mine = castle == &castle_;
        (mine ? castle_.masterCastleStrength : castle_.clientCastleStrength) = s;
        if (initialization) (mine ? castle_.masterCastleStrengthStart : castle_.clientCastleStrengthStart) = s;
        if (s <= 0.0f) castle_.EndBattle(!mine);
    }
}

// ---- Kills ----

void CastleAuthority::destroyUnit(kf::Object& unit, const std::string& type, const kf::Prefab* dieEffect) const {
    const auto* view = unit.get<kf::NetworkView>();
    kf::NetworkSystem* net = kf::NetworkSystem::of(castle_.engine());
    // Deaths after the result count for nothing, and the room goes with it.
    if (!view || !view->isMine() || !net || castle_.battleEnded) return;
    if (dieEffect)
        net->instantiate(dieEffect->name(), unit.transform().position() + kUp * 2.0f, unit.transform().rotation());
    // The kill is counted while the unit still exists, as its tag decides who is credited.
    unitKilled(unit.tag(), type);
    net->destroy(unit);
}

// A unit tagged `clientUnit` is credited to `localCastle()`, which need not be the castle the call
// came through. For any other tag the client's count rises on this castle, and the other machines
// are told to show the notice.
void CastleAuthority::unitKilled(const std::string& tag, const std::string& type) const {
    if (tag == castle_.clientUnit) {
        CastleMultiplayer* own = DuelShared::of(castle_.engine()).localCastle();
        if (!own) return;
        own->masterKills += 1;
        own->KillNotification(type);
        return;
    }
    castle_.clientKills += 1;
    if (const auto* view = castle_.object().get<kf::NetworkView>())
        view->rpc("ClientKillNotification", CallTarget::Others, {type});
}

void CastleAuthority::killNotification(const std::string& unitType) const {
    GameUI* ui = castle_.gameUI.get();
    // The castle may have no interface of its own here, so the scene is searched for one. Without
    // a list or label no notice appears, and the kill counts are unaffected.
    if (!ui) ui = castle_.scene().findObjectOfType<GameUI>();
    kf::Object* list = ui ? ui->killList.get() : nullptr;
    if (!list || !ui->killLabel) return;
    kf::Object& notice = castle_.scene().instantiate(*ui->killLabel, list);
    if (auto* text = notice.getInChildren<kf::ui::Text>()) text->text = killNoticeText(unitType);
}

}  // namespace keepfall::duel
