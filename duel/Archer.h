#pragma once
#include "battle/ArrowShooter.h"

namespace keepfall::duel {

// The ranged shooter of a duel unit: each player's copy of the unit releases
// its own arrows from the unit's attacking state and launches them with the
// force its Unit works out (and the master streams), so both players' arrows
// fly alike. No arrow is networked.
class Archer : public kf::ComponentOf<Archer, ArrowShooter> {
protected:
    std::optional<glm::vec3> localLaunchForce() override;
};

}  // namespace keepfall::duel
