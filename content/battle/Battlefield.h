#pragma once

namespace kf {
class Engine;
}

namespace keepfall {


// The ground with its walk area, both castles, the enemy spawn points, the
// cameras, the sun and the markers of the campaign battle.
void buildBattlefield(kf::Engine& engine);

}  // namespace keepfall
