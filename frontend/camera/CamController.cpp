#include "frontend/camera/CamController.h"

#include "platform/core/EngineShared.h"

namespace keepfall {

CamController::ClassWide& CamController::classWide(kf::Engine& engine) { return kf::engineShared<ClassWide>(engine); }

}  // namespace keepfall
