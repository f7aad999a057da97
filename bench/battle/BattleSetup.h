#pragma once
#include <memory>

#include "platform/core/Engine.h"

namespace keepfall::bench {

inline constexpr double kStep = 1.0 / 60.0;

// A battle with `units` on the field, half per side, facing each other across
// the middle, walking toward each other; its crowd and physics shared by `threads`.
std::unique_ptr<kf::Engine> battle(int units, int threads);

// A battle of `units` all fighting: the two sides on a chequerboard of 1.1 m
// squares in the middle of the field, so each unit's nearest foe stands within
// striking reach (1.6 m) from the first frame. Lives of a million keep every
// unit on the field through the timed frames.
std::unique_ptr<kf::Engine> engagedBattle(int units, int threads);

}  // namespace keepfall::bench
