#pragma once
#include <memory>

#include "platform/core/Engine.h"

namespace keepfall::bench {

inline constexpr double kStep = 1.0 / 60.0;

// A battle with `units` on the field, half per side, facing each other across
// the middle, its crowd and physics shared by `threads`.
std::unique_ptr<kf::Engine> battle(int units, int threads);

}  // namespace keepfall::bench
