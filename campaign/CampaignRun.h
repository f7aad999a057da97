#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/Strategy.h"
#include "campaign/ScriptedPointer.h"

namespace kf {
class Engine;
class ScriptedInput;
}  // namespace kf

namespace keepfall {

struct CampaignRunOptions {
    int firstLevel = 1;
    int lastLevel = 75;
    double seconds = 1200.0;  // battle time after which a battle still going is given up
    std::uint64_t seed = 1;
    double step = 1.0 / 60.0;
    int attempts = 3;         // battles at one level before the run gives up on it
    Strategy strategy = Strategy::Careful;
};

// Plays the campaign as a person would, through the real scenes and the same
// input: on level select it turns to the level's page and taps the level's
// button, spends its gems in the unit shop on the start panel as the
// strategy does, lets the built-in player fight the battle, and takes the end
// panel's button back to level select. Levels are played in order, a lost one
// again (the gems of a defeat may buy what wins it) up to `attempts` times; a
// level still locked when its turn comes ends the run.
class CampaignRun {
public:
    using LevelReport = std::function<void(const nlohmann::json&)>;

    CampaignRun(kf::Engine& engine, kf::ScriptedInput& input, CampaignRunOptions options);

    // Reports each battle as it ends (level, attempt, result, time, kills,
    // gems after, units bought) and returns the summary (levels played and
    // won, battles, gems).
    nlohmann::json play(const LevelReport& report);

private:
    nlohmann::json playLevel(int level);
    nlohmann::json summary(int played, int won, int battles) const;
    bool openLevel(int level);
    void returnToLevelSelect(const std::string& result);
    // Steps until the scene has loaded and started, or the time is up.
    bool waitForScene(const std::string& name, double seconds);
    int gems() const;

    kf::Engine& engine_;
    kf::ScriptedInput& input_;
    CampaignRunOptions options_;
    ScriptedPointer pointer_;
};

}  // namespace keepfall
