#pragma once
#include "campaign/SceneryVariants.h"

namespace keepfall {

// A second set of five scenery alternatives, chosen by the same rule as the
// scenery itself (the sea and sky around the field).
class WaveManager : public kf::ComponentOf<WaveManager, SceneryVariants> {};

}  // namespace keepfall
