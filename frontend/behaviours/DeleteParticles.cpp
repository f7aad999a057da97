/*
 * Hands its object to the scene's delayed destroy at start.
 */
#include "frontend/behaviours/DeleteParticles.h"

#include "platform/core/Scene.h"

namespace keepfall {

void DeleteParticles::start() { scene().destroy(object(), lifetime); }

}  // namespace keepfall
