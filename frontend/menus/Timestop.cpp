/*
 * Sets the time scale back to zero at each update, overriding other values.
 */
#include "frontend/menus/Timestop.h"

#include "platform/core/Engine.h"

namespace keepfall {

void Timestop::update() { engine().setTimeScale(0.0f); }

}  // namespace keepfall
