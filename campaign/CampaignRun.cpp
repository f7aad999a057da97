#include "campaign/CampaignRun.h"

#include "battle/Manager.h"
#include "campaign/ShopVisit.h"
#include "keys/StoredKeys.h"
#include "campaign/levelselectmanager.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

namespace {
constexpr const char* kLevelSelect = "levelselect";
constexpr const char* kBattle = "scene1";
constexpr int kLevelsPerPage = 25;
// Longer than any wait before a scene change (0.5 s) and the fade after it.
constexpr double kSceneWait = 3.0;
// A person reads the result before pressing on; the end panel takes no press sooner than 0.6 s.
constexpr double kResultRead = 1.0;
}  // namespace

CampaignRun::CampaignRun(kf::Engine& engine, kf::ScriptedInput& input, CampaignRunOptions options)
    : engine_(engine), input_(input), options_(options), pointer_(engine, input, options.step) {}

nlohmann::json CampaignRun::play(const LevelReport& report) {
    int played = 0, won = 0, battles = 0;
    engine_.loadSceneNow(kLevelSelect);
    pointer_.frames(1);  // the lock covers follow the stored progress from the first frame
    for (int level = options_.firstLevel; level <= options_.lastLevel; ++level) {
        std::string result;
        // A victory ends the attempts early. A level lost twice and then won adds 3 to battles but
        // 1 each to played and won.
        for (int attempt = 1; attempt <= options_.attempts && result != "victory"; ++attempt) {
            nlohmann::json line = playLevel(level);
            result = line["result"];
            if (result == "locked") {
                report(line);
                // Stops before any counting, so the locked level is in neither battles nor
                // levelsPlayed.
                return summary(played, won, battles);
            }
            line["attempt"] = attempt;
            report(line);
            ++battles;
        }
        ++played;
        if (result == "victory") ++won;
    }
    return summary(played, won, battles);
}

nlohmann::json CampaignRun::summary(int played, int won, int battles) const {
    return {{"summary", {{"levelsPlayed", played}, {"levelsWon", won}, {"battles", battles}, {"gems", gems()}}}};
}

nlohmann::json CampaignRun::playLevel(int level) {
    if (!openLevel(level)) return {{"level", level}, {"result", "locked"}, {"gems", gems()}};
    // The seed depends on the level alone: with seed 1, level 7 gets 8 on each attempt.
    const nlohmann::json battle = playBattle(
        engine_, input_, {options_.seconds, options_.seed + std::uint64_t(level), options_.step, options_.strategy});
    const std::string result = battle["result"];
    returnToLevelSelect(result);
    // Gems are read after the return to level select, so the figure includes changes made during
    // the battle.
    return {{"level", level},          {"result", result}, {"time", battle["battleTime"]},
            {"kills", battle["kills"]}, {"gems", gems()},   {"unitsBought", battle["unitsBought"]}};
}

bool CampaignRun::openLevel(int level) {
    // Pages count from 1: level 25 gives 24 / 25 + 1 = 1, level 26 gives 2.
    const std::string page = std::to_string((level - 1) / kLevelsPerPage + 1);
    if (!engine_.scene().find("Buttons" + page)) pointer_.tapObject("Page" + page);
    // A locked level's tap lands on its cover and nothing loads.
    return pointer_.tapObject(levelselectmanager::buttonName(level)) && waitForScene(kBattle, kSceneWait);
}

void CampaignRun::returnToLevelSelect(const std::string& result) {
    // A battle given up on time is surrendered first, so its defeat panel opens.
    if (result == "running") {
        pointer_.clickElement("Surrender button");
        pointer_.frames(1);
        pointer_.clickElement("Surrender question yes");
        pointer_.frames(1);
    }
    pointer_.frames(int(kResultRead / options_.step));
    pointer_.clickElement(Manager::victory(engine_) ? "Victory panel levels" : "Game over panel levels");
    waitForScene(kLevelSelect, kSceneWait);
}

bool CampaignRun::waitForScene(const std::string& name, double seconds) {
    // Counting loads as well as comparing names means a scene of that name which was already
    // active doesn't end the wait.
    const std::uint64_t loads = engine_.scenesLoaded();
    for (double t = 0.0; t < seconds; t += options_.step) {
        pointer_.frames(1);
        if (engine_.scenesLoaded() != loads && engine_.activeSceneName() == name) {
            pointer_.frames(1);  // the new scene starts
            return true;
        }
    }
    return false;
}

int CampaignRun::gems() const {
    const kf::KeyValueStore* store = engine_.service<kf::KeyValueStore>();
    return store ? store->getInt(keys::kGems) : 0;
}

}  // namespace keepfall
