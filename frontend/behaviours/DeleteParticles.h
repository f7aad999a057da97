#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// Destroys its object `lifetime` seconds of game time after it starts (a
// spent particle effect); a copy made later gets its own full delay.
class DeleteParticles : public kf::ComponentOf<DeleteParticles> {
public:
    float lifetime = 1.0f;

    void start() override;
};

}  // namespace keepfall
