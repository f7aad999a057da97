#include "duel/MasterHandover.h"

#include <spdlog/spdlog.h>

#include "duel/BattleSummary.h"
#include "duel/CastleInterface.h"
#include "duel/CastleMultiplayer.h"
#include "duel/ClientRequests.h"
#include "duel/DuelShared.h"
#include "duel/Unit.h"
#include "platform/core/Engine.h"
#include "platform/netscene/NetworkSystem.h"

namespace keepfall::duel {

namespace {
// The server seats a room's creator first, as actor 1.
constexpr kf::net::ActorNumber kCreatorActor = 1;

// The parts as the master counted them: a fallen one at nothing (a mirror never
// lowers its figures), a standing one as the summary had it, else as it was here.
void standAsHeard(CastleMultiplayer& castle, const std::vector<float>& strengths) {
    for (std::size_t i = 0; i < castle.castleParts.size(); ++i) {
        CastlePart& part = castle.castleParts[i];
        if (part.destroyed) part.strength = 0.0f;
        else if (i < strengths.size()) part.strength = strengths[i];
    }
}
}  // namespace

bool MasterHandover::creatorIsMaster(kf::Engine& engine) {
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine);
    const kf::net::Player* master = net ? net->client().masterClient() : nullptr;
    return !master || master->actorNumber == kCreatorActor;
}

void MasterHandover::takeOver(kf::Engine& engine) {
    CastleMultiplayer* own = DuelShared::of(engine).localCastle();
    CastleMultiplayer* other = nullptr;
    for (CastleMultiplayer* castle : engine.scene().findObjectsOfType<CastleMultiplayer>())
        if (castle != own) other = castle;
    if (!own || !other || own->master || own->battleEnded || !own->gameUI) return;
    const BattleSummary* heard = other->object().get<BattleSummary>();
    const bool summary = heard && heard->heard;

    for (CastleMultiplayer* castle : {own, other}) {
        castle->master = true;
        castle->tagParts();
    }
    // This player's side was the client's: what was the client's is the master's now.
    own->masterCastleStrengthStart = other->clientCastleStrengthStart;
    own->clientCastleStrengthStart = other->masterCastleStrengthStart;
    if (summary) {
        own->masterKills = heard->clientKills;
        own->clientKills = heard->masterKills;
    }
    standAsHeard(*own, summary ? heard->clientParts : std::vector<float>{});
    standAsHeard(*other, summary ? heard->masterParts : std::vector<float>{});
    ClientRequests(*other).openAccounts(summary ? heard->masterGold : 0.0f, summary ? heard->masterBombCharge : 0.0f);

    int units = 0;
    engine.scene().forEachObjectOfType<Unit>([&](Unit& unit) {
        unit.takeCommand();
        ++units;
    });
    for (CastleMultiplayer* castle : {own, other}) CastleInterface(*castle).repaint();
    // No figures came before the drop: the strengths start where the parts stand now.
    if (own->masterCastleStrengthStart == 0.0f) own->CollectCastleStrengths(true);
    // A part the summary had at nothing falls now, as the master would have decided.
    for (CastleMultiplayer* castle : {own, other})
        for (std::size_t i = 0; i < castle->castleParts.size(); ++i)
            if (!castle->castleParts[i].destroyed) castle->CheckCastle(int(i));
    DuelShared::of(engine).carriesOn = true;
    spdlog::info("the master's connection dropped: this player carries the battle on at {:.1f} s, {} units, "
                 "kills {} to {}{}",
                 own->battleDuration, units, own->masterKills, own->clientKills,
                 summary ? "" : " (no summary had come: parts and kills as seen here)");
}

}  // namespace keepfall::duel
