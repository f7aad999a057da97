// Keepfall: starts the engine with the game's content, in a window or headless.
#include <chrono>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "app/RunOptions.h"
#include "battle/AutoPlayer.h"
#include "battle/BattleQueries.h"
#include "campaign/CampaignRun.h"
#include "content/GameEngine.h"
#include "content/frontend/Tour.h"
#include "platform/console/Console.h"
#include "platform/console/InterfaceProbe.h"
#include "platform/device/DesktopDevice.h"
#include "platform/store/DataDir.h"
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
    const auto wallStart = std::chrono::steady_clock::now();
    const auto wallTime = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    if (o.autoplay && o.campaign) {
        keepfall::CampaignRun run(engine, input, {o.firstLevel, o.lastLevel, o.seconds, o.seed, kFixedStep});
        nlohmann::json summary = run.play([](const nlohmann::json& level) { std::cout << level.dump() << std::endl; });
        summary["wallTime"] = wallTime();
        std::cout << summary.dump() << std::endl;
        return 0;
    }
    if (o.autoplay) {
        nlohmann::json report = keepfall::runAutoplay(engine, input, {o.seconds, o.seed, kFixedStep});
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

}  // namespace

int main(int argc, char** argv) {
    keepfall::RunOptions options;
    if (auto exit = keepfall::parseRunOptions(argc, argv, options)) return *exit;

    const std::filesystem::path dataDir = options.storeDir.empty() ? kf::defaultDataDir() : std::filesystem::path(options.storeDir);
    std::shared_ptr<kf::KeyValueStore> store = kf::openStore(dataDir);
    keepfall::GameOptions game;
    game.store = store;
    game.seed = options.seed;
    game.settings = kf::GameSettings::load(dataDir);
    game.touchScreen = options.touch;
    game.threads = options.threads;
    game.headless = options.headless;
    // A headless run records link and share requests instead of acting on the desktop.
    if (!options.headless) game.device = std::make_shared<kf::DesktopDevice>();
    auto engine = keepfall::makeGameEngine(std::move(game));
    if (options.tour) return keepfall::runTour(*engine, std::cout);
    auto& log = engine->addSystem(std::make_shared<SceneLog>());

    if (options.level) {
        store->setString("CurrentLevel", std::to_string(*options.level));
        store->setInt("CurrentLevell", *options.level);
    }
    if (engine->scenes().size() == 0) {
        spdlog::error("no scenes are registered");
        return 1;
    }
    const std::string first = options.scene.empty() ? engine->scenes().nameAt(0) : options.scene;
    if (!engine->loadSceneNow(first)) return 2;

    if (options.headless) return runHeadless(*engine, options, log);
#ifdef KEEPFALL_HAS_DESKTOP
    kf::DesktopOptions desktop;
    desktop.width = options.width;
    desktop.height = options.height;
    desktop.fullscreen = options.fullscreen;
    desktop.screenshotPath = options.screenshot;
    desktop.frames = int(options.frames);
    desktop.touch = options.touch;
    return kf::runDesktop(*engine, desktop);
#else
    spdlog::error("this build has no window backend; run with --headless");
    return 2;
#endif
}
