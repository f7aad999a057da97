#pragma once
#include "campaign/SceneryVariants.h"

namespace keepfall {

// The level's scenery: one of five variants of the battlefield's surroundings.
class EnvManager : public kf::ComponentOf<EnvManager, SceneryVariants> {};

}  // namespace keepfall
