#pragma once
#include <vector>

#include "platform/core/EngineSystem.h"

namespace kf {

class Animator;

// Moves every started animator of the engine on by the frame's time, after the
// frame's updates and the other systems' after-update work (the agents' moves),
// before the late updates. An animator reads and writes only its own state
// machine, so they run side by side on the engine's worker threads and the
// thread count never changes where one is.
class AnimationSystem : public EngineSystem {
public:
    // The engine's system, added on first use.
    static AnimationSystem& of(Engine& engine);

    void add(Animator& animator);
    void remove(Animator& animator);

    void afterUpdate(Engine& engine) override;

private:
    std::vector<Animator*> animators_;
};

}  // namespace kf
