/*
 * Plays a fixed script of console commands against the engine and writes one JSON object per line
 * to the given stream. Scene changes and advertising events pile up while a command runs; the next
 * command flushes them before it starts, with two cursors marking how much has been printed. A
 * failed command is counted and reported but doesn't stop the script. The failure count and the
 * engine's quit request together decide the exit code.
 */
#include "content/frontend/Tour.h"

#include <algorithm>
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

// One line of the tour: what happened, with the game-clock time it happened at.
nlohmann::json line(double time, nlohmann::json what) {
    // `what` must be a JSON object, since the time is added to it as a key; flush sorts on that
    // key.
    what["time"] = time;
    return what;
}

// Notes every scene the engine loads.
class SceneChanges : public kf::EngineSystem {
public:
    void sceneLoaded(kf::Engine& engine) override {
        lines.push_back(line(engine.clock().time(),
                             {{"scene", engine.activeSceneName()}, {"index", engine.activeSceneIndex()}}));
    }
    std::vector<nlohmann::json> lines;
};

class Tour {
public:
    // SceneChanges is installed here, before run loads the first scene, so that load is noted too.
    // input_ is declared ahead of console_ because members are built in declaration order and the
    // console is given it.
    Tour(kf::Engine& engine, std::ostream& out)
        : engine_(engine), out_(out), console_(engine, input_, kFixedStep),
          ads_(ScriptedAdvertising::install(engine)), scenes_(engine.addSystem(std::make_shared<SceneChanges>())) {
        engine.setInputSource(&input_);
        kf::addInterfaceProbes(console_);
    }

    int run() {
        engine_.loadSceneNow(engine_.scenes().nameAt(0));
        // Outlasts the 3 s delay by 0.2 s, so the menu is there for the next press. The later
        // waits for a delayed scene leave 0.1 to 0.2 s in the same way.
        command("wait 3.2", "the splash hands over to the main menu after 3 s");
        command("press MenuButton_01", "main menu: play");
        command("wait 2.7", "the play button loads level select 2.5 s later");
        // Taking the fallback is not a failure in itself; only a command that is not answered with
        // ok raises failures_.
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
        // Prints what the quit press caused, which no later command would flush, ahead of the
        // closing line.
        flush();
        const nlohmann::json advertising{{"fullScreenRequests", ads_.count(Kind::FullScreenAsked)},
                                         {"bannersShown", ads_.count(Kind::BannerShown)},
                                         {"interstitialsShown", ads_.count(Kind::InterstitialShown)},
                                         {"videosShown", ads_.count(Kind::VideoShown)}};
        print(line(engine_.clock().time(), {{"advertising", advertising},
                                            {"quit", engine_.quitRequested()},
                                            {"failures", failures_}}));
        return failures_ == 0 && engine_.quitRequested() ? 0 : 1;
    }

private:
    using Kind = ScriptedAdvertising::AdEvent::Kind;

    void command(const std::string& command, const std::string& why) {
        flush();
        if (!why.empty()) note(why);
        // What this command causes is printed by the next flush, so its failure line comes ahead
        // of those events. An answer without an "ok" field counts as failed.
        const nlohmann::json answer = nlohmann::json::parse(console_.execute(command));
        if (!answer.value("ok", false)) {
            ++failures_;
            print(line(engine_.clock().time(), {{"failed", command}, {"error", answer.value("error", std::string("?"))}}));
        }
    }

    void note(const std::string& text) { print(line(engine_.clock().time(), {{"step", text}})); }

    void print(const nlohmann::json& json) { out_ << json.dump() << '\n'; }

    // Prints the scene changes and advertising calls since the last flush, in time order.
    void flush() {
        // Scenes go in first and the sort is stable, so at equal times a scene change precedes an
        // advertising call: a scene at 3.0 with calls at 2.0 and 3.0 prints as call, scene, call.
        std::vector<nlohmann::json> lines;
        for (; scenesShown_ < scenes_.lines.size(); ++scenesShown_) lines.push_back(scenes_.lines[scenesShown_]);
        for (; adsShown_ < ads_.events().size(); ++adsShown_) {
            const auto& e = ads_.events()[adsShown_];
            nlohmann::json ad{{"ad", ScriptedAdvertising::describe(e.kind)}};
            if (!e.detail.empty()) ad["detail"] = e.detail;
            lines.push_back(line(e.time, std::move(ad)));
        }
        std::stable_sort(lines.begin(), lines.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
            return a["time"].get<double>() < b["time"].get<double>();
        });
        for (const nlohmann::json& l : lines) print(l);
    }

    kf::Engine& engine_;
    std::ostream& out_;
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
