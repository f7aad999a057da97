#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// Holds the game still: every frame while its object is shown, time scale 0.
class Timestop : public kf::ComponentOf<Timestop> {
public:
    void update() override;
};

}  // namespace keepfall
