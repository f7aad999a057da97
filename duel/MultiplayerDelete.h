#pragma once
#include "platform/core/Component.h"

namespace keepfall::duel {

// Takes a networked effect (a spawn puff, a death, a bomb blast) away once
// its time is up: the master removes it on both players; the client's copy
// goes when that removal arrives.
class MultiplayerDelete : public kf::ComponentOf<MultiplayerDelete> {
public:
    float lifetime = 2.0f;  // seconds

    void start() override;

private:
    kf::Routine removeWhenDue();
};

}  // namespace keepfall::duel
