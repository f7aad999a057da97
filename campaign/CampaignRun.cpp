#include "campaign/CampaignRun.h"

#include <algorithm>
#include <vector>

#include "battle/AutoPlayer.h"
#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "campaign/Shop.h"
#include "campaign/StoredKeys.h"
#include "campaign/levelselectmanager.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace keepfall {

namespace {
constexpr const char* kLevelSelect = "levelselect";
constexpr const char* kBattle = "scene1";
constexpr int kLevelsPerPage = 25;
// Longer than any wait before a scene change (0.5 s) and the fade after it.
constexpr double kSceneWait = 3.0;
}  // namespace

CampaignRun::CampaignRun(kf::Engine& engine, kf::ScriptedInput& input, CampaignRunOptions options)
    : engine_(engine), input_(input), options_(options) {}

nlohmann::json CampaignRun::play(const LevelReport& report) {
    int played = 0, won = 0, battles = 0;
    engine_.loadSceneNow(kLevelSelect);
    frames(1);  // the lock covers follow the stored progress from the first frame
    for (int level = options_.firstLevel; level <= options_.lastLevel; ++level) {
        std::string result;
        for (int attempt = 1; attempt <= options_.attempts && result != "victory"; ++attempt) {
            nlohmann::json line = playLevel(level);
            result = line["result"];
            if (result == "locked") {
                report(line);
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
    const nlohmann::json bought = buyUnits();
    const nlohmann::json battle = runAutoplay(engine_, input_, {options_.seconds, options_.seed + std::uint64_t(level), options_.step});
    const std::string result = battle["result"];
    returnToLevelSelect(result);
    return {{"level", level},          {"result", result}, {"time", battle["battleTime"]},
            {"kills", battle["kills"]}, {"gems", gems()},   {"unitsBought", bought}};
}

bool CampaignRun::openLevel(int level) {
    const std::string page = std::to_string((level - 1) / kLevelsPerPage + 1);
    if (!engine_.scene().find("Buttons" + page)) tapObject("Page" + page);
    // A locked level's tap lands on its cover and nothing loads.
    return tapObject(levelselectmanager::buttonName(level)) && waitForScene(kBattle, kSceneWait);
}

nlohmann::json CampaignRun::buyUnits() {
    nlohmann::json bought = nlohmann::json::array();
    Shop* shop = engine_.scene().findObjectOfType<Shop>();
    if (!shop || !shop->manager || !clickElement("Units button")) return bought;
    frames(1);  // the entries take their places in the panel
    // Cheapest first, as long as the gems last.
    std::vector<int> locked;
    for (int unit = 0; unit < int(shop->manager->troops.size()); ++unit)
        if (!shop->unlocked(unit) && shop->priceOf(unit)) locked.push_back(unit);
    std::stable_sort(locked.begin(), locked.end(), [&](int a, int b) { return *shop->priceOf(a) < *shop->priceOf(b); });
    for (int unit : locked) {
        if (*shop->priceOf(unit) > gems()) break;
        clickElement(shop->buttonPanel->findChild(std::to_string(unit)));
        clickElement(shop->unlockButton.get());
        if (!shop->unlocked(unit)) continue;
        const kf::Prefab* type = shop->manager->troops[std::size_t(unit)].deployableTroops;
        bought.push_back(type ? type->root().name() : std::to_string(unit));
    }
    clickElement("Close shop");
    return bought;
}

void CampaignRun::returnToLevelSelect(const std::string& result) {
    // A battle given up on time is surrendered first, so its defeat panel opens.
    if (result == "running") {
        clickElement("Surrender button");
        frames(1);
    }
    clickElement(Manager::victory ? "Victory panel levels" : "Game over panel levels");
    waitForScene(kLevelSelect, kSceneWait);
}

void CampaignRun::frames(int n) {
    for (int i = 0; i < n; ++i) engine_.frame(options_.step);
}

bool CampaignRun::waitForScene(const std::string& name, double seconds) {
    const std::uint64_t loads = engine_.scenesLoaded();
    for (double t = 0.0; t < seconds; t += options_.step) {
        frames(1);
        if (engine_.scenesLoaded() != loads && engine_.activeSceneName() == name) {
            frames(1);  // the new scene starts
            return true;
        }
    }
    return false;
}

void CampaignRun::clickAt(glm::vec2 pixel) {
    input_.next(kf::ScriptedInput::mouseMove(pixel));
    input_.next(kf::ScriptedInput::mouseDown(pixel));
    frames(1);
    input_.next(kf::ScriptedInput::mouseUp(pixel));
    frames(1);
}

bool CampaignRun::tapObject(const std::string& name) {
    const kf::Object* target = engine_.scene().find(name);
    const kf::Camera* camera = kf::Camera::main(engine_.scene());
    if (!target || !camera) return false;
    clickAt(glm::vec2(camera->worldToScreenPoint(target->transform().position())));
    return true;
}

bool CampaignRun::clickElement(const kf::Object* element) {
    const auto* rect = element ? element->get<kf::ui::RectTransform>() : nullptr;
    if (!rect) return false;
    clickAt(rect->screenRect().center());
    return true;
}

bool CampaignRun::clickElement(const std::string& name) { return clickElement(engine_.scene().find(name)); }

int CampaignRun::gems() const {
    const kf::KeyValueStore* store = engine_.service<kf::KeyValueStore>();
    return store ? store->getInt(keys::kGems) : 0;
}

}  // namespace keepfall
