/*
 * Holds plain pointers to the registered animators and advances the enabled ones in parallel. Each
 * animator stores its own index in the list, so add() can ignore a repeat and remove() needs no
 * search; a removal that moves another animator rewrites that one's index.
 */
#include "platform/anim/AnimationSystem.h"

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SwapRemove.h"
#include "platform/core/WorkerPool.h"

namespace kf {

AnimationSystem& AnimationSystem::of(Engine& engine) {
    if (AnimationSystem* system = engine.service<AnimationSystem>()) return *system;
    return engine.addSystem(std::make_shared<AnimationSystem>());
}

void AnimationSystem::add(Animator& animator) {
    // An index in range proves nothing by itself, so the pointer found there must match as well.
    if (animator.systemSlot_ < animators_.size() && animators_[animator.systemSlot_] == &animator) return;
    animator.systemSlot_ = animators_.size();
    animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
    // Each animator moves on its own: their order is of no matter.
    if (animator.systemSlot_ < animators_.size() && animators_[animator.systemSlot_] == &animator)
        swapRemove(animators_, animator.systemSlot_, [](Animator* moved, std::size_t at) { moved->systemSlot_ = at; });
}

void AnimationSystem::afterUpdate(Engine& engine) {
    const float dt = engine.clock().deltaTime();
    // The ranges read the list without a lock: nothing may add or remove an animator while they
    // run.
    engine.workers().run(animators_.size(), [this, dt](std::size_t begin, std::size_t end, int) {
        for (std::size_t i = begin; i < end; ++i)
            if (animators_[i]->activeAndEnabled()) animators_[i]->advance(dt);
    });
}

}  // namespace kf
