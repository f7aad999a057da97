#pragma once
#include <array>

#include "campaign/PerLevelComponent.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// Shows the unit objects of each side that belong to the level (decorative
// troops standing by the castles) and hides the rest of the ten.
class UnitManager : public kf::ComponentOf<UnitManager, PerLevelComponent> {
public:
    kf::ObjectRef EnemyUnit1, EnemyUnit2, EnemyUnit3, EnemyUnit4, EnemyUnit5;
    kf::ObjectRef PlayerUnit1, PlayerUnit2, PlayerUnit3, PlayerUnit4, PlayerUnit5;

    void awake() override;

    // Each shows one group of the level table and hides every other unit object.
    void Group1active() { showGroup(1); }
    void Group2active() { showGroup(2); }
    void Group3active() { showGroup(3); }
    void Group4active() { showGroup(4); }
    void Group5active() { showGroup(5); }
    void Group6active() { showGroup(6); }
    void Group7active() { showGroup(7); }
    void Group8active() { showGroup(8); }
    void Group9active() { showGroup(9); }
    void Group10active() { showGroup(10); }
    void Group11active() { showGroup(11); }
    void Group12active() { showGroup(12); }

private:
    void showGroup(int group);
};

}  // namespace keepfall
