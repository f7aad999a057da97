#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace kf {
class Engine;
class Object;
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
};

// Plays the campaign as a person would, through the real scenes and the same
// input: on level select it turns to the level's page and taps the level's
// button, spends its gems in the unit shop on the start panel, lets the
// built-in player fight the battle, and takes the end panel's button back to
// level select. Levels are played in order, a lost one again (the gems of a
// defeat may buy what wins it) up to `attempts` times; a level still locked
// when its turn comes ends the run.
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
    nlohmann::json buyUnits();
    void returnToLevelSelect(const std::string& result);

    void frames(int n);
    // Steps until the scene has loaded and started, or the time is up.
    bool waitForScene(const std::string& name, double seconds);
    void clickAt(glm::vec2 pixel);
    // A tap on a flat 3D button as the main camera shows it.
    bool tapObject(const std::string& name);
    // A click on an interface element where it shows on screen.
    bool clickElement(const kf::Object* element);
    bool clickElement(const std::string& name);
    int gems() const;

    kf::Engine& engine_;
    kf::ScriptedInput& input_;
    CampaignRunOptions options_;
};

}  // namespace keepfall
