#pragma once
#include <string>

#include "content/battle/BattleTuning.h"

namespace kf {
class Engine;
class Prefab;
}  // namespace kf

namespace keepfall {

// The templates a unit's template points at: its death effect, its raised
// skeleton and its arrow.
struct UnitLinks {
    const kf::Prefab* dieParticles = nullptr;
    const kf::Prefab* skeleton = nullptr;
    const kf::Prefab* arrow = nullptr;
};

// Registers the template of one unit, composed of a few primitives so that it
// looks like what it is: a soldier with its gear, or a tank.
const kf::Prefab& makeUnitTemplate(kf::Engine& engine, const tuning::UnitValues& s, bool player, const UnitLinks& links);

}  // namespace keepfall
