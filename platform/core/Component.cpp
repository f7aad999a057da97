/*
 * Connects a component to its object, scene and engine. The accessors go through object_, so they
 * need a component already attached to an object. Routines and repeating calls are registered with
 * the engine's scheduler under the object, not the component.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace kf {

// awoken_ is tested before object_ is used, so this also works on a component not yet attached.
void Component::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A component disabled before it started starts once enabled again.
    if (enabled && awoken_ && !started_ && object_->inScene()) object_->scene().queueStart(*object_);
}

bool Component::activeAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }
Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
Scene& Component::scene() const { return object_->scene(); }
const Clock& Component::clock() const { return engine().clock(); }
float Component::deltaTime() const { return engine().clock().deltaTime(); }

void Component::startRoutine(Routine routine) { engine().routines().start(ObjectRef(object_), std::move(routine)); }

void Component::invokeRepeating(std::function<void()> fn, float delay, float period) {
    engine().routines().repeat(ObjectRef(object_), std::move(fn), delay, period);
}

void Component::stopAllRoutines() { engine().routines().stopOwnedBy(object_); }

}  // namespace kf
