#include "duel/DuelReport.h"

#include "duel/DuelQueries.h"
#include "duel/DuelResult.h"
#include "duel/DuelText.h"

namespace keepfall::duel {

namespace {
// The figures of the result on screen.
void addResult(nlohmann::json& line, const DuelResult& result) {
    line["result"] = result.won ? "victory" : "defeat";
    line["duration"] = result.duration;
    line["durationText"] = battleDurationText(result.duration);
    line["ownKills"] = result.ownKills;
    line["opponentKills"] = result.opponentKills;
    line["ownStrength"] = result.ownStrength;
    line["opponentStrength"] = result.opponentStrength;
}

// The figures of a battle still going (or of none), as the duel query has them now.
void addRunning(nlohmann::json& line, kf::Engine& engine, bool master) {
    const nlohmann::json state = duelState(engine);
    const float duration = state.value("battleDuration", 0.0f);
    line["result"] = "running";
    line["duration"] = duration;
    line["durationText"] = battleDurationText(duration);
    line["ownKills"] = state.value(master ? "masterKills" : "clientKills", 0);
    line["opponentKills"] = state.value(master ? "clientKills" : "masterKills", 0);
    line["ownStrength"] = state.value("ownStrength", 0.0f);
    line["opponentStrength"] = state.value("opponentStrength", 0.0f);
}
}  // namespace

nlohmann::json duelReport(kf::Engine& engine, const MatchFacts& facts) {
    const DuelResult* result = resultOnScreen(engine);
    // The role at the result: a client that carried the battle on when the master went ends as its master.
    const bool master = result ? result->master : facts.master;
    nlohmann::json line{{"player", facts.player},
                        {"role", master ? "master" : "client"},
                        {"unitsDeployed", facts.unitsDeployed},
                        {"bytesSent", facts.traffic.bytesSent},
                        {"bytesReceived", facts.traffic.bytesReceived}};
    if (result) addResult(line, *result);
    else addRunning(line, engine, facts.master);
    return line;
}

}  // namespace keepfall::duel
