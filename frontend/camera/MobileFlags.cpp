/*
 * Fetches the one ClassWide pair that both flag accessors return references into.
 */
#include "frontend/camera/MobileFlags.h"

#include "platform/core/EngineShared.h"

namespace keepfall {

MobileFlags::ClassWide& MobileFlags::classWide(kf::Engine& engine) { return kf::engineShared<ClassWide>(engine); }

}  // namespace keepfall
