/*
 * Flattens duelState and the facts the caller kept into one flat record per player. Values missing
 * from the state fall back to defaults, so a report can be made before a castle or result panel
 * exists.
 */
#include "duel/DuelReport.h"

#include "duel/CastleMultiplayer.h"
#include "duel/DuelQueries.h"
#include "duel/DuelShared.h"

namespace keepfall::duel {

nlohmann::json duelReport(kf::Engine& engine, const MatchFacts& facts) {
    const nlohmann::json state = duelState(engine);
    const nlohmann::json result = state.value("result", nlohmann::json::object());
    const bool shown = result.value("shown", false);
    const std::string title = result.value("title", "");
    // The kills are parsed from the panel's texts: "12" gives 12, while an empty or non-numeric
    // text makes stoi throw and counts as 0.
    const auto count = [&](const char* key) {
        try {
            return std::stoi(result.value(key, "0"));
        } catch (const std::exception&) {
            return 0;
        }
    };
    // Without a local castle the duration reads 0, while durationText still holds the panel's
    // text.
    const CastleMultiplayer* own = DuelShared::of(engine).localCastle();
    return {{"player", facts.player},
            {"role", facts.master ? "master" : "client"},
            {"result", !shown ? "running" : title == "VICTORY" ? "victory" : "defeat"},
            {"duration", own ? own->battleDuration : 0.0f},
            {"durationText", result.value("duration", "")},
            {"ownKills", count("killedEnemies")},
            {"opponentKills", count("killedAllies")},
            {"ownStrength", state.value("ownStrength", 0.0f)},
            {"opponentStrength", state.value("opponentStrength", 0.0f)},
            {"unitsDeployed", facts.unitsDeployed},
            {"bytesSent", facts.traffic.bytesSent},
            {"bytesReceived", facts.traffic.bytesReceived}};
}

}  // namespace keepfall::duel
