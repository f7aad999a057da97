/*
 * A positive speed gives a negative y angle: 30 over 0.5 s turns by -15 degrees.
 */
#include "frontend/behaviours/SimpleRotation.h"

#include "platform/core/Object.h"

namespace keepfall {

void SimpleRotation::update() { transform().rotate({0.0f, -speed * deltaTime(), 0.0f}); }

}  // namespace keepfall
