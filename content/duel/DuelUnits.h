#pragma once
#include <string>
#include <vector>

#include "duel/Troop.h"

namespace kf {
class Engine;
class Prefab;
}  // namespace kf

namespace keepfall::duel {

// The templates of the duel's units and networked effects, registered once
// per engine (both players hold them under the same names). Templates:
// "Duel Soldier", "Duel Knight", "Duel Spearman", "Duel Archer",
// "Duel Crossbowman", "Duel Tank", "Duel Heavy Tank", "Duel Wizard" (the
// deployable types, in button order), "Duel Skeleton", "Duel Spawn Effect",
// "Duel Bomb Explosion", and the deaths "Duel Death" and "Duel Tank Death".
struct DuelUnits {
    // The deployable types with their prices and button pictures (the castle's buttons show
    // each picture in its side's colour: sidePictureOf).
    std::vector<Troop> troops;
    const kf::Prefab* skeleton = nullptr;
    const kf::Prefab* spawnEffect = nullptr;
    const kf::Prefab* bombExplosion = nullptr;
};

// Registers them (a second call finds them registered) and lists them for a duel castle.
DuelUnits registerDuelUnits(kf::Engine& engine);

}  // namespace keepfall::duel
