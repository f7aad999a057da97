#pragma once

namespace kf {

class Engine;

// An engine service with frame hooks (physics, navigation, audio, network).
// Hooks run on the main thread at fixed points of the frame; a system must
// not destroy objects synchronously (Scene::destroy defers to the frame's end).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After input and the start hooks of new components, before the update
    // hooks: network delivery, physics steps with their trigger contacts,
    // pointer events.
    virtual void beforeUpdate(Engine&) {}
    // After every frame's updates and resumed routines, before late updates:
    // agents follow the destinations set this frame.
    virtual void afterUpdate(Engine&) {}
    // After destruction at the end of the frame.
    virtual void endFrame(Engine&) {}
    // Around a scene load: the old objects are gone / the new ones are awake.
    virtual void sceneUnloaded(Engine&) {}
    virtual void sceneLoaded(Engine&) {}
};

}  // namespace kf
