// Keepfall: starts the engine with the game's content, in a window or headless.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "app/DuelBotRun.h"
#include "app/RunOptions.h"
#include "battle/AutoPlayer.h"
#include "battle/BattleQueries.h"
#include "campaign/CampaignRun.h"
#include "campaign/GetCurrentLevelFromPrefs.h"
#include "campaign/ShopVisit.h"
#include "content/GameEngine.h"
#include "content/battle/BattleScene.h"
#include "content/duel/DuelLobbyScene.h"
#include "content/duel/DuelMenuScene.h"
#include "duel/DuelQueries.h"
#include "duel/LocalDuel.h"
#include "keys/StoredKeys.h"
#include "content/frontend/Tour.h"
#include "platform/console/Console.h"
#include "platform/console/InterfaceProbe.h"
#include "platform/device/DesktopDevice.h"
#include "platform/localserver/OnlineClient.h"
#include "platform/store/DataDir.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/OpenStore.h"
#ifdef KEEPFALL_HAS_DESKTOP
#include "platform/desktop/DesktopRunner.h"
#endif

namespace {

constexpr double kFixedStep = 1.0 / 60.0;

// Notes every scene load for the headless report.
class SceneLog : public kf::EngineSystem {
public:
    void sceneLoaded(kf::Engine& engine) override {
        loads.push_back({{"scene", engine.activeSceneName()}, {"time", engine.clock().time()},
                         {"frame", engine.clock().frameCount}});
    }
    nlohmann::json loads = nlohmann::json::array();
};

int runHeadless(kf::Engine& engine, const keepfall::RunOptions& o, SceneLog& log) {
    kf::ScriptedInput input;
    engine.setInputSource(&input);
    kf::Console console(engine, input, kFixedStep);
    kf::addInterfaceProbes(console);
    keepfall::addBattleCommands(console);
    keepfall::duel::addDuelCommands(console);
    const auto wallStart = std::chrono::steady_clock::now();
    const auto wallTime = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    if (o.autoplay && o.campaign) {
        keepfall::CampaignRunOptions campaign{o.firstLevel, o.lastLevel, o.seconds, o.seed, kFixedStep};
        campaign.strategy = o.strategy;
        keepfall::CampaignRun run(engine, input, campaign);
        nlohmann::json summary = run.play([](const nlohmann::json& level) { std::cout << level.dump() << std::endl; });
        summary["wallTime"] = wallTime();
        std::cout << summary.dump() << std::endl;
        return 0;
    }
    if (o.autoplay) {
        nlohmann::json report = keepfall::playBattle(engine, input, {o.seconds, o.seed, kFixedStep, o.strategy});
        report["wallTime"] = wallTime();
        std::cout << report.dump() << std::endl;
        return 0;
    }
    if (!o.script.empty()) {
        if (o.script == "-") {
            console.run(std::cin, std::cout);
        } else {
            std::ifstream in(o.script);
            if (!in) {
                spdlog::error("cannot open script {}", o.script);
                return 2;
            }
            console.run(in, std::cout);
        }
    } else {
        console.stepFrames(o.frames);
    }
    const double wall = wallTime();
    nlohmann::json report{{"scenes", log.loads},
                          {"scene", engine.activeSceneName()},
                          {"objects", engine.scene().objectCount()},
                          {"frames", engine.clock().frameCount},
                          {"gameTime", engine.clock().time()},
                          {"wallTime", wall}};
    std::cout << report.dump() << std::endl;
    return 0;
}

#ifdef KEEPFALL_HAS_DESKTOP
kf::DesktopOptions desktopOptions(const keepfall::RunOptions& o) {
    kf::DesktopOptions desktop;
    desktop.width = o.width;
    desktop.height = o.height;
    desktop.fullscreen = o.fullscreen;
    desktop.screenshotPath = o.screenshot;
    desktop.frames = int(o.frames);
    desktop.touch = o.touch;
    return desktop;
}
#endif


// Two games in this process, each with a store of its own in memory, duel
// over an in-process room server. Headless, built-in players take both sides
// and each side's report is a line; in a window, the person there is the
// first player and the built-in player the second.
int runLocalDuel(const keepfall::RunOptions& o) {
    keepfall::duel::LocalDuelOptions options{o.seed, kFixedStep, o.seconds, keepfall::duel::kDuelLobbyScene};
    options.masterLevel = o.masterBotLevel;
    options.clientLevel = o.clientBotLevel;
    keepfall::duel::LocalDuel duel(keepfall::makeDuelPlayerEngine, std::move(options));
    if (o.headless) {
        const nlohmann::json lines = duel.play();
        for (const auto& line : lines) std::cout << line.dump() << std::endl;
        return lines.size() == 2 ? 0 : 1;
    }
#ifdef KEEPFALL_HAS_DESKTOP
    // The battle scene is built while the players meet, before the window
    // reports its screen: the person's side must know the input kind already.
    duel.master().engine->screen().touchScreen = o.touch;
    if (!duel.meet()) return 1;
    kf::DesktopOptions desktop = desktopOptions(o);
    desktop.beforeFrame = [&duel](double seconds) {
        duel.advanceServer(seconds);
        duel.frameOf(duel.client(), seconds);
    };
    return kf::runDesktop(*duel.master().engine, desktop);
#else
    spdlog::error("this build has no window backend; run with --headless");
    return 2;
#endif
}

// Standard output carries a run's results (JSON lines, console answers); the
// log goes beside them on standard error so the results can be piped.
void logToStandardError() {
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()));
}

}  // namespace

int main(int argc, char** argv) {
    logToStandardError();
    keepfall::RunOptions options;
    if (auto exit = keepfall::parseRunOptions(argc, argv, options)) return *exit;
    if (options.duelLocal) return runLocalDuel(options);

    const std::filesystem::path dataDir = options.storeDir.empty() ? kf::defaultDataDir() : std::filesystem::path(options.storeDir);
    // A bot keeps nothing unless given a store of its own (to come back to its battle
    // when started again): it takes no player's name, and bots beside each other share no file.
    std::shared_ptr<kf::KeyValueStore> store;
    if (options.bot && options.storeDir.empty())
        store = std::make_shared<kf::MemoryStore>();
    else
        store = kf::openStore(dataDir);
    keepfall::GameOptions game;
    game.store = store;
    game.seed = options.seed;
    game.settings = kf::GameSettings::load(dataDir);
    if (!options.serverHost.empty()) {
        game.settings.roomServerHost = options.serverHost;
        game.settings.roomServerPort = options.serverPort;
    }
    if (options.netFaults.any() || options.webSocket) {
        const auto transport = options.webSocket ? kf::net::RoomTransport::WebSocket : kf::net::kPlatformRoomTransport;
        game.networkClient = kf::net::makeOnlineClient({}, options.netFaults, transport);
    }
    game.touchScreen = options.touch;
    game.width = options.width;
    game.height = options.height;
    game.threads = options.threads;
    game.headless = options.headless;
    // A headless run records link and share requests instead of acting on the desktop;
    // so does the page, which starts no programs.
#ifndef __EMSCRIPTEN__
    if (!options.headless) game.device = std::make_shared<kf::DesktopDevice>();
#endif
    auto engine = keepfall::makeGameEngine(std::move(game));
    if (options.tour) return keepfall::runTour(*engine, std::cout);
    auto& log = engine->addSystem(std::make_shared<SceneLog>());

    // A battle played by the built-in player is the stored level's, as the battle itself reads it, so that its
    // report and a win name the level played.
    if (options.autoplay && !options.campaign && !options.level)
        options.level = std::clamp(keepfall::GetCurrentLevelFromPrefs::level(*store), keepfall::keys::kFirstLevel,
                                   keepfall::keys::kLastLevel);
    if (options.level) {
        store->setString(keepfall::keys::kCurrentLevel, std::to_string(*options.level));
        store->setInt(keepfall::keys::kCurrentLevelNumber, *options.level);
    }
    if (options.gems) store->setInt(keepfall::keys::kGems, *options.gems);
    if (engine->scenes().size() == 0) {
        spdlog::error("no scenes are registered");
        return 1;
    }
    // A battle played by the built-in player starts in the battle itself;
    // the campaign run walks there through level select.
    const bool battle = options.autoplay && !options.campaign;
    const std::string first = !options.scene.empty() ? options.scene
                              : options.duel         ? std::string(keepfall::duel::kDuelMenuScene)
                              : battle               ? std::string(keepfall::kBattleScene)
                                                     : engine->scenes().nameAt(0);
    if (!engine->loadSceneNow(first)) return 2;

    if (options.bot) return keepfall::runDuelBot(*engine, options, kFixedStep);

    if (options.headless) return runHeadless(*engine, options, log);
#ifdef KEEPFALL_HAS_DESKTOP
    return kf::runDesktop(*engine, desktopOptions(options));
#else
    spdlog::error("this build has no window backend; run with --headless");
    return 2;
#endif
}
