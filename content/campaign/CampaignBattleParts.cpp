#include "content/campaign/CampaignBattleParts.h"

#include <vector>

#include "campaign/CityNames.h"
#include "campaign/LevelMission.h"
#include "content/campaign/LevelScenery.h"
#include "content/campaign/UnitShopPanel.h"
#include "platform/core/Engine.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Text.h"

namespace keepfall {

namespace {
// The city and "LEVEL N" over the start panel's title.
void levelTitle(kf::Scene& scene) {
    kf::Object* startPanel = scene.find("Start panel");
    if (!startPanel) return;
    using kf::ui::Placement;
    auto& title = startPanel->createChild("Level title").add<CityNames>();
    title.LevelTextName = &kf::ui::label(*startPanel, "Level text", "", Placement::centered({400, 36}, {0, 292}), 26,
                                         kf::ui::Alignment::MiddleCenter, {1.0f, 0.85f, 0.35f, 1.0f});
    kf::ui::Text& city = kf::ui::label(*startPanel, "City text", "", Placement::centered({700, 56}, {0, 248}), 46);
    city.style = kf::ui::Text::Style::Bold;
    title.MissionTextName = &city;
}

// Most levels are won by destroying the enemy's castle; every level ending in
// 3 asks for a number of kills and every level ending in 7 for a time held,
// both growing with the level.
std::vector<MissionGoal> campaignMissions() {
    std::vector<MissionGoal> missions(75);
    for (int level = 1; level <= 75; ++level) {
        MissionGoal& goal = missions[std::size_t(level - 1)];
        if (level % 10 == 3) goal = {false, 30 + 10 * level, 0};
        if (level % 10 == 7) goal = {false, 0, 150 + 2 * level};
    }
    return missions;
}

// The level's goals for the battle, and its mission line on the start panel.
void levelMission(kf::Scene& scene) {
    auto& mission = scene.create("Level mission").add<LevelMission>();
    mission.missions = campaignMissions();
    if (kf::Object* goal = scene.find("Goal")) mission.goalLabel = goal->get<kf::ui::Text>();
}
}  // namespace

void buildCampaignBattleParts(kf::Engine& engine) {
    buildLevelScenery(engine);
    levelTitle(engine.scene());
    levelMission(engine.scene());
    buildUnitShop(engine);
}

}  // namespace keepfall
