#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace keepfall {

// Removes a short-lived effect (a blast, a death puff, rubble) a while after
// it appeared, on the game clock.
class DeleteParticles : public kf::ComponentOf<DeleteParticles> {
public:
    float lifetime = 2.0f;

    void start() override { scene().destroy(object(), lifetime); }
};

}  // namespace keepfall
