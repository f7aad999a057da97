#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "battle/Strategy.h"
#include "duel/DuelLevel.h"
#include "platform/net/FaultyTransport.h"
#include "platform/core/WorkerPool.h"

namespace keepfall {

// Everything the command line can say. Flag names are stable: scripts,
// bots and benchmarks rely on them.
struct RunOptions {
    std::string scene;        // empty: scene-list index 0
    std::string storeDir;     // empty: the user's data directory
    std::uint64_t seed = 1;
    bool headless = false;
    std::uint64_t frames = 0; // headless: frames to run; window: frames before the screenshot
    std::string script;       // headless console script, "-" for standard input
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string screenshot;
    bool touch = false;
    std::optional<int> level; // stores the level to play, as level select does
    bool autoplay = false;    // headless: the built-in player plays the battle
    double seconds = 1200.0;  // autoplay: battle time after which a battle still going is reported
    bool tour = false;        // headless: walk the scene graph with scripted presses
    bool campaign = false;    // with --autoplay: play the campaign's levels in order from level select
    int firstLevel = 1, lastLevel = 75;  // --levels A-B
    bool duelLocal = false;   // two games in this process duel: the window's player (or, headless, a built-in one) and a built-in one
    bool duel = false;        // start in the duel menu
    bool bot = false;         // headless, with --duel: the built-in opponent plays duels through the menu
    std::string name = "Bot"; // the bot's name
    int matches = 1;          // the bot's matches
    bool createRoom = false;  // --create-room: the bot's first match in a private room it opens
    std::string roomCode;     // --room CODE: the bot's first match in the private room of that code
    duel::DuelLevel botLevel = duel::DuelLevel::Normal;  // --bot-level: how well the bot plays
    // --bot-levels MASTER,CLIENT: the built-in players of --duel-local
    duel::DuelLevel masterBotLevel = duel::DuelLevel::Normal, clientBotLevel = duel::DuelLevel::Normal;
    double speed = 1.0;       // the bot's game seconds per real second (0: as fast as it runs)
    std::string serverHost;   // --server HOST:PORT; empty: keepfall.toml's room server (or the game's own)
    std::uint16_t serverPort = 0;
    bool webSocket = false;   // --websocket: reach the room server over WebSocket, as the page does
    kf::net::NetworkFaults netFaults;  // --net-faults: the room service behind a simulated bad network
    Strategy strategy = Strategy::Careful;  // autoplay: which built-in player
    std::optional<int> gems;  // stores this gem balance before the run
    int threads = kf::WorkerPool::defaultThreads();  // share the crowd's and physics' work; never changes a result
};

// Parses argv; returns the exit code to stop with (0 after --help), or nothing to go on.
std::optional<int> parseRunOptions(int argc, char** argv, RunOptions& out);

}  // namespace keepfall
