#include "platform/core/Engine.h"

#include <spdlog/spdlog.h>

namespace kf {

Engine::Engine()
    : routines_(std::make_unique<RoutineScheduler>(clock_)),
      workers_(std::make_unique<WorkerPool>()),
      scene_(std::make_unique<Scene>(*this)) {}

Engine::~Engine() {
    // Objects go before the services their components may point at.
    scene_.reset();
    routines_.reset();
}

// By index: a hook may add a system (the first unit a remote call creates
// brings the roster), which grows the list; the newcomer joins the pass.
template <typename Hook>
void Engine::eachSystem(Hook hook) {
    for (std::size_t i = 0; i < systems_.size(); ++i) hook(*systems_[i]);
}

void Engine::loadScene(const std::string& name) {
    const int index = scenes_.indexOf(name);
    if (index < 0) {
        spdlog::error("load of unknown scene \"{}\" ignored", name);
        return;
    }
    pendingScene_ = index;
}

void Engine::loadScene(int index) {
    if (index < 0 || index >= scenes_.size()) {
        spdlog::error("load of scene index {} ignored: {} scenes in the list", index, scenes_.size());
        return;
    }
    pendingScene_ = index;
}

bool Engine::loadSceneNow(const std::string& name) {
    const int index = scenes_.indexOf(name);
    if (index < 0) {
        spdlog::error("unknown scene \"{}\"", name);
        return false;
    }
    applySceneLoad(index);
    return true;
}

void Engine::applySceneLoad(int index) {
    pendingScene_.reset();
    scene_->clearForSceneLoad();
    routines_->collectOrphans();
    eachSystem([this](EngineSystem& s) { s.sceneUnloaded(*this); });
    activeIndex_ = index;
    activeName_ = scenes_.nameAt(index);
    screen_.cursor.clear();  // a scene that wants its own pointer sets it again
    ++scenesLoaded_;
    spdlog::debug("scene \"{}\" loading", activeName_);
    scene_->beginBuild();
    scenes_.builderAt(index)(*this);
    scene_->endBuild();
    eachSystem([this](EngineSystem& s) { s.sceneLoaded(*this); });
}

void Engine::frame(double realSeconds) {
    const double capped = realSeconds > maxFrameSeconds ? maxFrameSeconds : (realSeconds < 0.0 ? 0.0 : realSeconds);
    clock_.beginFrame();

    events_.clear();
    if (inputSource_) inputSource_->poll(clock_.frameCount, events_);
    input_.beginFrame(events_);

    // New components start first, so that this frame's pointer events and
    // contacts meet the scene as its start hooks set it up, and the clock
    // moves on after them, so that a time scale set in a start hook (a battle
    // waiting behind its start panel) already holds for this frame.
    scene_->startNewComponents();
    clock_.advance(Clock::toTicks(capped));
    eachSystem([this](EngineSystem& s) { s.beforeUpdate(*this); });
    scene_->forEachActiveComponent(Component::kUpdateHook, [](Component& c) { c.update(); });
    routines_->resumeFrameWaits();
    eachSystem([this](EngineSystem& s) { s.afterUpdate(*this); });
    scene_->forEachActiveComponent(Component::kLateUpdateHook, [](Component& c) { c.lateUpdate(); });
    overlay_.clear();
    scene_->forEachActiveComponent(Component::kOverlayHook, [this](Component& c) { c.onOverlay(overlay_); });
    routines_->resumeEndOfFrameWaits();
    scene_->flushDestroyed();
    eachSystem([this](EngineSystem& s) { s.endFrame(*this); });
    if (pendingScene_) applySceneLoad(*pendingScene_);
}

}  // namespace kf
