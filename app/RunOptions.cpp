#include "app/RunOptions.h"

#include <CLI/CLI.hpp>

namespace keepfall {

std::optional<int> parseRunOptions(int argc, char** argv, RunOptions& o) {
    CLI::App app{"Keepfall: a castle-battle strategy game"};
    app.add_option("--scene", o.scene, "Start in this scene instead of the first one");
    app.add_option("--store", o.storeDir, "Keep the store and settings in this directory");
    app.add_option("--seed", o.seed, "Seed of the game's random source");
    app.add_flag("--headless", o.headless, "Run without a window at a fixed step");
    app.add_option("--frames", o.frames, "Headless: frames to run; window: frames before --screenshot");
    app.add_option("--script", o.script, "Headless: run console commands from FILE (- for standard input)");
    std::string window;
    app.add_option("--window", window, "Window size WxH")->check([](const std::string& s) {
        int w = 0, h = 0;
        char x = 0;
        return std::sscanf(s.c_str(), "%d%c%d", &w, &x, &h) == 3 && x == 'x' && w >= 320 && h >= 240
                   ? std::string()
                   : std::string("expected WxH, at least 320x240");
    });
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to PATH and exit");
    app.add_flag("--touch", o.touch, "Use the touch controls");
    app.add_option("--level", o.level, "Store the campaign level to play (1 to 75)")->check(CLI::Range(1, 75));
    app.add_flag("--tour", o.tour, "Headless: walk the scene graph through scripted presses and print it");
    app.add_flag("--autoplay", o.autoplay, "Headless: the built-in player plays the battle and reports it");
    app.add_option("--seconds", o.seconds, "Autoplay: battle seconds before a battle still going is reported")
        ->check(CLI::PositiveNumber);
    app.add_flag("--campaign", o.campaign, "With --autoplay: play the campaign's levels in order through level select");
    app.add_option("--threads", o.threads, "Threads for the crowd and physics (at most the machine's cores)")
        ->check(CLI::PositiveNumber);
    std::string levels;
    app.add_option("--levels", levels, "Campaign: the levels A-B to play (1 to 75)")->check([](const std::string& s) {
        int a = 0, b = 0;
        char dash = 0;
        return std::sscanf(s.c_str(), "%d%c%d", &a, &dash, &b) == 3 && dash == '-' && 1 <= a && a <= b && b <= 75
                   ? std::string()
                   : std::string("expected A-B with 1 <= A <= B <= 75");
    });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (!window.empty()) std::sscanf(window.c_str(), "%dx%d", &o.width, &o.height);
    if (!levels.empty()) std::sscanf(levels.c_str(), "%d-%d", &o.firstLevel, &o.lastLevel);
    if (!o.script.empty() || o.tour) o.headless = true;
    o.threads = kf::WorkerPool::clampToMachine(o.threads);
    return std::nullopt;
}

}  // namespace keepfall
