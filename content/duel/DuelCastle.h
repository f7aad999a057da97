#pragma once
#include "duel/DuelRoomPolicy.h"

namespace kf {
class Engine;
class Prefab;
}  // namespace kf

namespace keepfall::duel {

// The duel castle's template, one for both players: its parts as direct
// children (each with its broken version), the battle camera, the drag box
// and the castle component with the unit types. The master's copy stands at
// the template's position turned 180 degrees, the client's at x negated.
// Named kDuelCastleTemplate.
const kf::Prefab& makeDuelCastleTemplate(kf::Engine& engine);

}  // namespace keepfall::duel
