/*
 * Hands its object to the scene's delayed destroy at start.
 */
#include "frontend/behaviours/stone.h"

#include "platform/core/Scene.h"

namespace keepfall {

void stone::start() { scene().destroy(object(), kLifetime); }

}  // namespace keepfall
