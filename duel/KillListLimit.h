#pragma once
#include "platform/core/Component.h"

namespace keepfall::duel {

// Keeps the kill list to the newest notices its box holds: a bomb or a
// fallen army kills a score of units at once, and their notices ran down
// the screen over the unit buttons. The oldest go first, before the list
// lays its notices out in this frame.
class KillListLimit : public kf::ComponentOf<KillListLimit> {
public:
    int maxShown = 6;

    void lateUpdate() override;
};

}  // namespace keepfall::duel
