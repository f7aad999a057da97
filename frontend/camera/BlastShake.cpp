/*
 * Passes its strength to CameraShake once, when the component starts.
 */
#include "frontend/camera/BlastShake.h"

#include "frontend/camera/CameraShake.h"
#include "platform/core/Object.h"

namespace keepfall {

void BlastShake::start() { CameraShake::kick(scene(), strength); }

}  // namespace keepfall
