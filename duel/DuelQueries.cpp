/*
 * Answers questions about the running duel by reading the scene, the network client and
 * DuelShared, without changing the battle. The figures come from one of two sources: the stored
 * result once it is on screen, or else the live castle that carries both strengths. Both sources
 * fill the same JSON keys, so a reader needn't know which one was used. Keys whose source is
 * absent are left out rather than zeroed, so readers need defaults for them.
 */
#include "duel/DuelQueries.h"

#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "duel/InitializeGame.h"
#include "duel/Lobby.h"
#include "duel/MainMenu.h"
#include "duel/RefusalLog.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

namespace {

// The castle that carries both strengths: the master's, on either player.
CastleMultiplayer* mastersCastle(kf::Scene& scene) {
    for (CastleMultiplayer* castle : scene.findObjectsOfType<CastleMultiplayer>())
        if (castle->mastersCastle()) return castle;
    return nullptr;
}

// A null object and an object without a Text both give an empty string, so a panel with pieces
// missing is still reported.
std::string textOf(const kf::Object* o) {
    if (!o) return {};
    if (const auto* text = o->get<kf::ui::Text>()) return text->text;
    return {};
}

std::string textOf(const kf::Ref<kf::ui::Text>& text) { return text ? text->text : std::string(); }

nlohmann::json resultPanel(const GameUI& ui) {
    const kf::Object* panel = ui.battleResultPanel.get();
    return {{"shown", panel && panel->activeInHierarchy()},
            {"title", textOf(ui.battleResultTitle.get())},
            {"duration", textOf(ui.battleResultDuration)},
            {"killedEnemies", textOf(ui.battleResultKilledEnemies)},
            {"killedAllies", textOf(ui.battleResultKilledAllies)}};
}

// Both castles and the field as the master's castle carries them now.
void addField(nlohmann::json& out, const CastleMultiplayer& strengths, const kf::Scene& scene) {
    // Strengths are stored by master and client but reported as own and opponent, so they swap on
    // the client. With masterCastleStrength 40 and clientCastleStrength 25, the master reports own
    // 40 and opponent 25, while the client reports own 25 and opponent 40. Kills and units below
    // keep their master and client names and need no swap.
    const bool ownIsMaster = strengths.master;  // on the master the strengths' own side is the master's
    out["ownStrength"] = ownIsMaster ? strengths.masterCastleStrength : strengths.clientCastleStrength;
    out["opponentStrength"] = ownIsMaster ? strengths.clientCastleStrength : strengths.masterCastleStrength;
    out["ownStrengthStart"] = ownIsMaster ? strengths.masterCastleStrengthStart : strengths.clientCastleStrengthStart;
    out["opponentStrengthStart"] =
        ownIsMaster ? strengths.clientCastleStrengthStart : strengths.masterCastleStrengthStart;
    out["masterKills"] = strengths.masterKills;
    out["clientKills"] = strengths.clientKills;
    out["battleDuration"] = strengths.battleDuration;
    out["units"] = {{"master", scene.countWithTag(strengths.masterClientUnit)},
                    {"client", scene.countWithTag(strengths.clientUnit)}};
}

// The same figures as they stood at the result, whatever has left since.
void addField(nlohmann::json& out, const DuelResult& result) {
    out["ownStrength"] = result.ownStrength;
    out["opponentStrength"] = result.opponentStrength;
    out["ownStrengthStart"] = result.ownStrengthStart;
    out["opponentStrengthStart"] = result.opponentStrengthStart;
    // The result holds kills as own and opponent, so here they are turned back into master and
    // client. A client with ownKills 5 and opponentKills 3 writes masterKills 3 and clientKills 5,
    // the same as the live castle's keys would mean.
    out["masterKills"] = result.master ? result.ownKills : result.opponentKills;
    out["clientKills"] = result.master ? result.opponentKills : result.ownKills;
    out["battleDuration"] = result.duration;
    out["units"] = {{"master", result.masterUnits}, {"client", result.clientUnits}};
}

}  // namespace

const DuelResult* resultOnScreen(kf::Engine& engine) {
    const InitializeGame* match = engine.scene().findObjectOfType<InitializeGame>();
    // Bound by reference because the returned pointer points into this optional. A copy would
    // leave it dangling, and callers must not keep it past a change to the stored result.
    const std::optional<DuelResult>& result = DuelShared::of(engine).result;
    return match && match->started() && result ? &*result : nullptr;
}

// The order of the checks decides the answer. A menu or waiting room wins over a match, a match
// that hasn't started is "loading" even if a result is stored, and a result wins over a banner
// that is still active. Without a match the phase is empty.
std::string duelPhase(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    if (scene.findObjectOfType<MainMenu>()) return "menu";
    if (scene.findObjectOfType<Lobby>()) return "waiting room";
    const InitializeGame* match = scene.findObjectOfType<InitializeGame>();
    if (!match) return {};
    if (!match->started()) return "loading";
    if (resultOnScreen(engine)) return "result";
    const kf::Object* banner = match->startUI.get();
    return banner && banner->activeInHierarchy() ? "banner" : "battle";
}

nlohmann::json duelState(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    const kf::NetworkSystem* network = kf::NetworkSystem::of(engine);
    const bool inRoom = network && network->client().inRoom();
    const DuelResult* ended = resultOnScreen(engine);
    // The role the battle had: leaving the room at the end makes nobody master.
    const bool master = ended ? ended->master : inRoom && network->client().isMasterClient();
    // The role is "none" only when there is neither a room nor a result, so a player who has left
    // the room after the battle still reports the role it fought in.
    nlohmann::json out{{"phase", duelPhase(engine)},
                       {"role", !inRoom && !ended ? "none" : master ? "master" : "client"},
                       {"connected", network && network->client().isConnected()},
                       {"inRoom", inRoom}};
    const CastleMultiplayer* own = DuelShared::of(engine).localCastle();
    // With neither a result nor a master's castle, as in the menu, no strengths, kills, duration
    // or units are written at all.
    if (ended) addField(out, *ended);
    else if (const CastleMultiplayer* strengths = mastersCastle(scene)) addField(out, *strengths, scene);
    if (own) {
        out["gold"] = own->gold;
        out["maxGold"] = own->maxGold;
        out["bombProgress"] = own->bombProgress;
        out["selectionMode"] = own->selectionMode;
        out["selectedUnit"] = own->selectedUnit;
        out["initialized"] = bool(own->gameUI);
    }
    // The outer test makes the dereference sound: own is read only when ended is null, and then
    // own must be set. A result alone is enough to report true after the castle has gone.
    if (own || ended) out["battleEnded"] = ended || own->battleEnded;
    if (const GameUI* ui = scene.findObjectOfType<GameUI>()) out["result"] = resultPanel(*ui);
    out["refusals"] = RefusalLog::of(engine).counts();  // requests refused, by kind
    return out;
}

void addDuelCommands(kf::Console& console) {
    kf::Engine& engine = console.engine();
    console.addCommand("duel", "duel: the duel's phase, role, gold, strengths and result, and the requests refused", [&engine](const kf::Console::Args&) { return duelState(engine); });
}

}  // namespace keepfall::duel
