#include "app/RunOptions.h"

#include <filesystem>
#include <iostream>
#include <limits>
#include <tuple>
#include <utility>

#include <CLI/CLI.hpp>

#include "app/CommandLineValues.h"
#include "platform/console/Console.h"

namespace keepfall {

namespace {

constexpr double kMaxBattleSeconds = 86'400.0;  // a day of battle
constexpr int kMaxWindowSide = 16'384;

// A CLI11 check from a strict reading: the message when the reading finds no value.
template <typename Read>
CLI::Validator strict(Read read, std::string message) {
    return CLI::Validator(
        [read, message](std::string& text) { return read(text) ? std::string() : message + ", not \"" + text + "\""; },
        "");
}

constexpr const char* kLevelNames = "easy, normal or hard (or beginner, a newcomer's play)";

std::optional<std::pair<duel::DuelLevel, duel::DuelLevel>> levelPair(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto master = duel::duelLevelFromName(text.substr(0, comma));
    const auto client = duel::duelLevelFromName(text.substr(comma + 1));
    if (!master || !client) return std::nullopt;
    return std::pair{*master, *client};
}

std::optional<bool> scriptPath(std::string_view path) {
    if (path == "-" || !std::filesystem::is_directory(path)) return true;
    return std::nullopt;
}

}  // namespace

std::optional<int> parseRunOptions(int argc, char** argv, RunOptions& o) {
    CLI::App app{"Keepfall: a castle-battle strategy game"};
    const auto seedValue = [](std::string_view s) { return countValue(s, UINT64_MAX); };
    const auto framesValue = [](std::string_view s) { return countValue(s, kf::Console::kMaxFrames); };
    const auto battleSeconds = [](std::string_view s) { return secondsValue(s, kMaxBattleSeconds); };
    const auto windowSize = [](std::string_view s) { return pairValue(s, 'x', 0, kMaxWindowSide); };
    const auto levelRange = [](std::string_view s) { return pairValue(s, '-', 1, 75); };
    const auto matchCount = [](std::string_view s) {
        const auto count = countValue(s, 10'000);
        return count && *count > 0 ? count : std::nullopt;
    };
    const auto speedValue = [](std::string_view s) { return s == "0" ? std::optional<double>(0.0) : secondsValue(s, 1000.0); };
    std::string seed, frames, seconds, window, levels, matches, speed, server;
    app.add_option("--scene", o.scene, "Start in this scene instead of the first one");
    app.add_option("--store", o.storeDir, "Keep the store and settings in this directory");
    app.add_option("--seed", seed, "Seed of the game's random source")
        ->check(strict(seedValue, "expected a whole number from 0 to 18446744073709551615"));
    app.add_flag("--headless", o.headless, "Run without a window at a fixed step");
    app.add_option("--frames", frames, "Headless: frames to run; window: frames before --screenshot")
        ->check(strict(framesValue, "expected a whole number of frames from 0 to " + std::to_string(kf::Console::kMaxFrames)));
    app.add_option("--script", o.script, "Headless: run console commands from FILE (- for standard input)")
        ->check(strict(scriptPath, "expected a script file or - (standard input), and a directory is neither"));
    app.add_option("--window", window, "Window size WxH")->check(strict([&](std::string_view s) {
        const auto size = windowSize(s);
        return size && size->first >= 320 && size->second >= 240 ? size : std::nullopt;
    }, "expected WxH, at least 320x240 and at most 16384 a side"));
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to PATH and exit");
    app.add_flag("--touch", o.touch, "Use the touch controls");
    app.add_option("--level", o.level, "Store the campaign level to play (1 to 75)")->check(CLI::Range(1, 75));
    app.add_flag("--tour", o.tour, "Headless: walk the scene graph through scripted presses and print it");
    app.add_flag("--autoplay", o.autoplay, "Headless: the built-in player plays the battle and reports it");
    app.add_option("--seconds", seconds, "Autoplay: battle seconds before a battle still going is reported")
        ->check(strict(battleSeconds, "expected a number of seconds above 0 and at most 86400"));
    app.add_flag("--campaign", o.campaign, "With --autoplay: play the campaign's levels in order through level select");
    app.add_option("--threads", o.threads, "Threads for the crowd and physics (at most the machine's cores)")
        ->check(CLI::Range(1, 1024));
    std::string strategy;
    app.add_option("--strategy", strategy, "Autoplay: the built-in player: beginner, careful or best")
        ->check([](const std::string& s) {
            return strategyFromName(s) ? std::string() : std::string("expected beginner, careful or best");
        });
    app.add_option("--gems", o.gems, "Store this gem balance before the run (a player's savings for the shop)")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_flag("--duel-local", o.duelLocal,
                 "Duel the built-in player in this process, over an in-process room server; with --headless the "
                 "built-in player takes both sides and one line per side is printed");
    app.add_flag("--duel", o.duel, "Start in the duel menu");
    app.add_flag("--bot", o.bot,
                 "With --headless --duel: the built-in opponent plays duels through the duel menu, one JSON line a match");
    app.add_option("--name", o.name, "The bot's name");
    auto* createRoom = app.add_flag("--create-room", o.createRoom,
                                    "With --duel --bot: the first match in a private room the bot opens; its code is "
                                    "the first line printed, {\"roomCode\":\"...\"}");
    app.add_option("--room", o.roomCode, "With --duel --bot: the first match in the private room of this code")
        ->excludes(createRoom)
        ->check(strict([](std::string_view s) { return s.size() == 6 ? std::optional<bool>(true) : std::nullopt; },
                       "expected a room code of 6 characters"));
    std::string botLevel, botLevels;
    app.add_option("--bot-level", botLevel, "With --duel --bot: how well the bot plays: easy, normal (default) or hard")
        ->check(strict(duel::duelLevelFromName, std::string("expected ") + kLevelNames));
    app.add_option("--bot-levels", botLevels,
                   "With --duel-local: MASTER,CLIENT, how well each built-in player plays (default normal,normal)")
        ->check(strict(levelPair, std::string("expected MASTER,CLIENT, each ") + kLevelNames));
    app.add_option("--matches", matches, "The bot's matches (default 1)")
        ->check(strict(matchCount, "expected a whole number of matches from 1 to 10000"));
    app.add_option("--speed", speed,
                   "The bot's game seconds per real second (default 1, 0: as fast as it runs; two bots at 8 "
                   "play a whole duel within the room server's message limits)")
        ->check(strict(speedValue, "expected a number from 0 to 1000"));
    app.add_option("--server", server, "The room server HOST:PORT (default: keepfall.toml's [room], where the game "
                                       "starts its own when none answers on this machine)")
        ->check(strict(hostPortValue, "expected HOST:PORT with a port from 1 to 65535"));
    app.add_flag("--websocket", o.webSocket,
                 "Reach the room server over WebSocket, as the page does (--server then names its --ws-port)");
    std::string faults;
    constexpr std::array<double, 3> kFaultLimits{2000.0, 1000.0, 50.0};
    const auto faultValue = [&](std::string_view s) { return tripleValue(s, kFaultLimits); };
    app.add_option("--net-faults", faults,
                   "RTT,JITTER,LOSS: put the room service behind a bad network (round trip and jitter in ms, loss "
                   "in percent), to try the duel as players far away see it")
        ->check(strict(faultValue, "expected RTT,JITTER,LOSS with RTT 0-2000 ms, JITTER 0-1000 ms, LOSS 0-50 %"));
    app.add_option("--levels", levels, "Campaign: the levels A-B to play (1 to 75)")->check(strict([&](std::string_view s) {
        const auto range = levelRange(s);
        return range && range->first <= range->second ? range : std::nullopt;
    }, "expected A-B with 1 <= A <= B <= 75"));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (!seed.empty()) o.seed = *seedValue(seed);
    if (!frames.empty()) o.frames = *framesValue(frames);
    if (!seconds.empty()) o.seconds = *battleSeconds(seconds);
    if (!window.empty()) std::tie(o.width, o.height) = *windowSize(window);
    if (!levels.empty()) std::tie(o.firstLevel, o.lastLevel) = *levelRange(levels);
    if (!matches.empty()) o.matches = int(*matchCount(matches));
    if (!speed.empty()) o.speed = *speedValue(speed);
    if (!server.empty()) std::tie(o.serverHost, o.serverPort) = *hostPortValue(server);
    if (!strategy.empty()) o.strategy = *strategyFromName(strategy);
    if (!botLevel.empty()) o.botLevel = *duel::duelLevelFromName(botLevel);
    if (!botLevels.empty()) std::tie(o.masterBotLevel, o.clientBotLevel) = *levelPair(botLevels);
    if (!faults.empty()) {
        const auto [roundTripMs, jitterMs, lossPercent] = *tripleValue(faults, kFaultLimits);
        o.netFaults.delaySeconds = roundTripMs / 2000.0;
        o.netFaults.jitterSeconds = jitterMs / 1000.0;
        o.netFaults.loss = lossPercent / 100.0;
        o.netFaults.seed = o.seed;
    }
    if (!o.script.empty() || o.tour) o.headless = true;
    o.threads = kf::WorkerPool::clampToMachine(o.threads);
    if (o.headless && !o.screenshot.empty()) {
        std::cerr << "--screenshot writes what the window shows, and a headless run (--headless, --script, --tour) "
                     "has none: drop one of them\n";
        return 2;
    }
    if (o.bot && !(o.headless && o.duel)) {
        std::cerr << "--bot plays headless duels: add --headless --duel\n";
        return 2;
    }
    if (!botLevel.empty() && !o.bot) {
        std::cerr << "--bot-level is the duel bot's: add --headless --duel --bot\n";
        return 2;
    }
    if ((o.createRoom || !o.roomCode.empty()) && !o.bot) {
        std::cerr << "--create-room and --room are the duel bot's: add --headless --duel --bot\n";
        return 2;
    }
    if (!botLevels.empty() && !o.duelLocal) {
        std::cerr << "--bot-levels is for the built-in players of --duel-local\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace keepfall
