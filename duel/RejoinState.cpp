/*
 * Carries the battle's figures from the master to a returning client: gather() reads them from the
 * master's two castles, args() flattens them for the call, and apply() writes them onto the
 * client's two castles. Own and other swap meaning between the two ends, since each player's local
 * castle is its own.
 */
#include "duel/RejoinState.h"

#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "platform/core/Engine.h"

namespace keepfall::duel {

namespace {

// Collects indices into castleParts, so both players' copies of a castle must list their parts in
// the same order.
std::vector<std::int32_t> partsDown(const CastleMultiplayer& castle) {
    std::vector<std::int32_t> down;
    for (std::size_t i = 0; i < castle.castleParts.size(); ++i)
        if (castle.castleParts[i].destroyed) down.push_back(std::int32_t(i));
    return down;
}

// Both castles of this player's scene: its own and the other's.
std::pair<CastleMultiplayer*, CastleMultiplayer*> castles(kf::Engine& engine) {
    CastleMultiplayer* own = DuelShared::of(engine).localCastle();
    CastleMultiplayer* other = nullptr;
    for (CastleMultiplayer* castle : engine.scene().findObjectsOfType<CastleMultiplayer>())
        if (castle != own) other = castle;
    return {own, other};
}

}  // namespace

RejoinState RejoinState::gather(kf::Engine& engine) {
    RejoinState state;
    // On the master the second castle is the client's, which holds the accounts of the client's
    // gold and bomb charge.
    const auto [own, clients] = castles(engine);
    // With either castle missing, the defaults go back: zeros and no fallen parts.
    if (!own || !clients) return state;
    state.battleDuration = own->battleDuration;
    state.masterKills = own->masterKills;
    state.clientKills = own->clientKills;
    state.clientGold = clients->clientGoldAccount();
    state.clientBombCharge = clients->clientBombCharge();
    state.masterPartsDown = partsDown(*own);
    state.clientPartsDown = partsDown(*clients);
    return state;
}

std::vector<kf::net::WireValue> RejoinState::args() const {
    // The order is the contract with the receiver; several neighbours share a type, so a swap
    // would not show up as a type mismatch.
    return {battleDuration, masterKills, clientKills, clientGold, clientBombCharge, masterPartsDown, clientPartsDown};
}

void RejoinState::apply(kf::Engine& engine) const {
    // Here the second castle is the master's, the reverse of gather().
    const auto [own, masters] = castles(engine);
    if (!own || !masters) return;
    own->battleDuration = battleDuration;
    own->masterKills = masterKills;
    own->clientKills = clientKills;
    own->gold = clientGold;
    own->bombProgress = clientBombCharge;
    for (const std::int32_t part : clientPartsDown) own->DestroyCastlePart(part);
    for (const std::int32_t part : masterPartsDown) masters->DestroyCastlePart(part);
}

}  // namespace keepfall::duel
