#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

// The unit shop of the campaign battle: the "Unit shop" object with its
// "shop panel" (the unit entries, the selected unit's statistics, its price,
// the unlock button and the gem balance), the award display shown at the end
// of a battle, and the shop's button on the start panel. Gem prices of every
// unit type and the awards are set here.
void buildUnitShop(kf::Engine& engine);

}  // namespace keepfall
