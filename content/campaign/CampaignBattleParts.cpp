#include "content/campaign/CampaignBattleParts.h"

#include "campaign/CityNames.h"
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
}  // namespace

void buildCampaignBattleParts(kf::Engine& engine) {
    buildLevelScenery(engine);
    levelTitle(engine.scene());
    buildUnitShop(engine);
}

}  // namespace keepfall
