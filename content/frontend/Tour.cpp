/*
 * Plays a fixed script of console commands against the engine and prints a timed log of what
 * happened. Scene loads are collected by an engine system and advertising calls by the scripted
 * service; neither prints on its own. Before each command the log is flushed, so the effects of
 * one command appear ahead of the note for the next. Failed commands are counted and the tour goes
 * on, and the exit code is worked out at the end.
 */
#include "content/frontend/Tour.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/ads/ScriptedAdvertising.h"
#include "platform/console/Console.h"
#include "platform/console/InterfaceProbe.h"
#include "platform/core/Engine.h"

namespace keepfall {

namespace {

constexpr double kFixedStep = 1.0 / 60.0;

struct Line {
    double time;
    std::string text;
};

// Notes every scene the engine loads.
class SceneChanges : public kf::EngineSystem {
public:
    // Only records the load with its clock time; Tour prints it later, merged with the advertising
    // events.
    void sceneLoaded(kf::Engine& engine) override {
        lines.push_back({engine.clock().time(), "scene \"" + engine.activeSceneName() + "\" (index " +
                                                    std::to_string(engine.activeSceneIndex()) + ")"});
    }
    std::vector<Line> lines;
};

class Tour {
public:
    // The listeners are installed here, before run loads the first scene, so that this load is
    // recorded too.
    Tour(kf::Engine& engine, std::ostream& out)
        : engine_(engine), out_(out), console_(engine, input_, kFixedStep),
          ads_(ScriptedAdvertising::install(engine)), scenes_(engine.addSystem(std::make_shared<SceneChanges>())) {
        engine.setInputSource(&input_);
        kf::addInterfaceProbes(console_);
    }

    int run() {
        out_ << "tour of the scene graph (game-clock seconds)\n";
        engine_.loadSceneNow(engine_.scenes().nameAt(0));
        command("wait 3.2", "the splash hands over to the main menu after 3 s");
        command("press MenuButton_01", "main menu: play");
        // The wait leaves 0.2 s beyond the delay of 2.5 s, which is 12 steps of kFixedStep.
        command("wait 2.7", "the play button loads level select 2.5 s later");
        if (engine_.activeSceneName() == "levelselect") {
            command("press MenuButton_01", "level select: level 1");
            command("wait 0.7", "the level button loads the battle 0.5 s later");
        } else {
            note("level select is not there yet: loading the battle directly");
            command("load scene1", "");
        }
        command("press Start", "battle: start");
        command("wait 1.5", "the battle runs");
        command("key tap escape", "back key: pause");
        command("press SettingsButton", "pause: open the settings");
        command("press CameraTab", "settings: camera sub-panel");
        command("press CloseSettings", "settings: close (the pause panel keeps the battle still)");
        command("press Home", "pause: home");
        command("frames 2", "");
        command("key down escape", "main menu: hold the back key");
        command("wait 0.6", "the quit panel comes 0.5 s after the first frame");
        command("key up escape", "");
        command("press MenuButton_01", "quit panel: quit");
        // Each command flushes only what came before it, so the effects of the last one need this
        // extra call.
        flush();
        out_ << "\nadvertising: " << ads_.count(Kind::FullScreenAsked) << " full-screen requests, "
             << ads_.count(Kind::BannerShown) << " banners shown, " << ads_.count(Kind::InterstitialShown)
             << " interstitials shown, " << ads_.count(Kind::VideoShown) << " videos shown\n";
        out_ << (engine_.quitRequested() ? "the application quit\n" : "the tour ended without quitting\n");
        // Success needs both: no failed command and a quit request reached through the quit panel.
        return failures_ == 0 && engine_.quitRequested() ? 0 : 1;
    }

private:
    using Kind = ScriptedAdvertising::AdEvent::Kind;

    void command(const std::string& line, const std::string& why) {
        flush();
        if (!why.empty()) note(why);
        const nlohmann::json answer = nlohmann::json::parse(console_.execute(line));
        // An answer without "ok" counts as a failure.
        if (!answer.value("ok", false)) {
            ++failures_;
            note("FAILED: " + line + ": " + answer.value("error", std::string("?")));
        }
    }

    void note(const std::string& text) { print(engine_.clock().time(), "  . " + text); }

    void print(double time, const std::string& text) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%8.3f  ", time);
        out_ << stamp << text << '\n';
    }

    // Prints the scene changes and advertising calls since the last flush, in time order.
    void flush() {
        std::vector<Line> lines;
        // scenesShown_ and adsShown_ remember how far each source has been printed, so no entry
        // appears twice.
        for (; scenesShown_ < scenes_.lines.size(); ++scenesShown_) lines.push_back(scenes_.lines[scenesShown_]);
        for (; adsShown_ < ads_.events().size(); ++adsShown_) {
            const auto& e = ads_.events()[adsShown_];
            lines.push_back({e.time, std::string("ad: ") + ScriptedAdvertising::describe(e.kind) +
                                         (e.detail.empty() ? "" : " (" + e.detail + ")")});
        }
        // Scene entries were added before advertising ones, and a stable sort keeps that order for
        // equal times: a scene and a banner both at 3.000 print scene first.
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.time < b.time; });
        for (const Line& l : lines) print(l.time, l.text);
    }

    kf::Engine& engine_;
    std::ostream& out_;
    // Declared before console_, which receives it in the constructor.
    kf::ScriptedInput input_;
    kf::Console console_;
    ScriptedAdvertising& ads_;
    SceneChanges& scenes_;
    std::size_t scenesShown_ = 0, adsShown_ = 0;
    int failures_ = 0;
};

}  // namespace

int runTour(kf::Engine& engine, std::ostream& out) { return Tour(engine, out).run(); }

}  // namespace keepfall
