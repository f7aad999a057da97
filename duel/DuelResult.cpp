/*
 * Takes a snapshot of the field as a battle ends and turns master and client figures into this
 * player's own and opponent figures. Unit counts, and on the master the strengths, are read from
 * the scene during the call, so it must run while the castles and units are still there.
 */
#include "duel/DuelResult.h"

#include <utility>

#include "duel/CastleMultiplayer.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace keepfall::duel {

namespace {
// Both castles' strengths, the master's first, at the end.
std::pair<float, float> strengthsAtTheEnd(const CastleMultiplayer& mastersCastle, bool masterWon) {
    // The master recounts every castle in the scene; a side whose castle is no longer found keeps
    // the stored strength that sums began with.
    if (mastersCastle.master) {
        std::pair<float, float> sums{mastersCastle.masterCastleStrength, mastersCastle.clientCastleStrength};
        for (const CastleMultiplayer* castle : mastersCastle.scene().findObjectsOfType<CastleMultiplayer>())
            (castle == &mastersCastle ? sums.first : sums.second) = castle->TotalStrength();
        return sums;
    }
    return {masterWon ? mastersCastle.lastMasterCastleStrength : 0.0f,
            masterWon ? 0.0f : mastersCastle.lastClientCastleStrength};
}
}  // namespace

DuelResult DuelResult::at(const CastleMultiplayer& mastersCastle, float duration, bool masterWon,
                          std::int32_t masterKills, std::int32_t clientKills) {
    const bool master = mastersCastle.master;
    const auto [masterStrength, clientStrength] = strengthsAtTheEnd(mastersCastle, masterWon);
    const kf::Scene& scene = mastersCastle.scene();
    DuelResult r;
    r.master = master;
    // True for a master when the master won and for a client when it didn't. On a client with
    // masterWon false and lastClientCastleStrength 30, the strengths are 0 and 30, giving won,
    // ownStrength 30 and opponentStrength 0.
    r.won = master == masterWon;
    r.duration = duration;
    r.ownKills = master ? masterKills : clientKills;
    r.opponentKills = master ? clientKills : masterKills;
    r.ownStrength = master ? masterStrength : clientStrength;
    r.opponentStrength = master ? clientStrength : masterStrength;
    r.ownStrengthStart = master ? mastersCastle.masterCastleStrengthStart : mastersCastle.clientCastleStrengthStart;
    r.opponentStrengthStart =
        master ? mastersCastle.clientCastleStrengthStart : mastersCastle.masterCastleStrengthStart;
    r.masterUnits = scene.countWithTag(mastersCastle.masterClientUnit);
    r.clientUnits = scene.countWithTag(mastersCastle.clientUnit);
    return r;
}

}  // namespace keepfall::duel
