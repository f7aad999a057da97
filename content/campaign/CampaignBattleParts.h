#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

// The campaign's parts of the battle scene "scene1": the level's scenery,
// waters, unit formations and flag, the city and level title on the start
// panel, and the unit shop. Call once the battle interface is built.
void buildCampaignBattleParts(kf::Engine& engine);

}  // namespace keepfall
