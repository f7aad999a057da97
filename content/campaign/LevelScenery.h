#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

// What makes each campaign level look like its own place, built into the
// battle scene "scene1" with every alternative: five scenery variants around
// the field, five waters beyond it, five unit formations per side by the
// castles and the ten national flags behind the enemy castle, each set under
// the component that picks the level's alternative.
void buildLevelScenery(kf::Engine& engine);

}  // namespace keepfall
