#include "content/campaign/CampaignBattleParts.h"

#include <vector>

#include "campaign/CityNames.h"
#include "campaign/FirstBattleHint.h"
#include "campaign/LevelMission.h"
#include "content/campaign/LevelScenery.h"
#include "content/campaign/UnitShopPanel.h"
#include "content/frontend/HudLook.h"
#include "frontend/behaviours/PortraitPlacement.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Image.h"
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

// The newcomer's hint, on the battle panel under the goal's progress. Presses
// go through it to the field, but for its own button.
void firstBattleHint(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    kf::Object* gamePanel = scene.find("Game panel");
    if (!gamePanel) return;
    using kf::ui::Placement;
    kf::Object& panel = hud::panel(*gamePanel, "First battle hint panel", Placement::at({0.5f, 1}, {0, -96}, {740, 70}));
    panel.get<kf::ui::Image>()->raycastTarget = false;
    panel.add<PortraitPlacement>().portrait = Placement::at({0.5f, 1}, {0, -226}, {740, 70});  // under the moved counts
    const std::string press = engine.screen().touchScreen ? "tap" : "click";
    kf::ui::Text& text = hud::label(panel, "First battle hint text",
                                    "Deploy: " + press + " the field just in front of your castle, on the left.\n"
                                    "Bomb: when its bar is full, press Bomb, then " + press + " a crowd of enemies.",
                                    Placement::at({0, 0.5f}, {14, 0}, {640, 60}), 15, kf::ui::Alignment::MiddleLeft);
    text.bestFit = true;  // both lines whole in the box
    text.minFontSize = 10;
    text.maxFontSize = 15;
    hud::button(panel, "First battle hint close", "OK", Placement::at({1, 0.5f}, {-10, 0}, {70, 38}),
                [ref = kf::ObjectRef(&panel)] {
                    kf::setShown(ref, false);
                });
    panel.setActive(false);
    auto& hint = scene.create("First battle hint").add<FirstBattleHint>();
    hint.hint = &panel;
    hint.gamePanel = gamePanel;
}
}  // namespace

void buildCampaignBattleParts(kf::Engine& engine) {
    buildLevelScenery(engine);
    levelTitle(engine.scene());
    levelMission(engine.scene());
    buildUnitShop(engine);
    firstBattleHint(engine);
}

}  // namespace keepfall
