#pragma once
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Clock.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"
#include "platform/core/Overlay.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneList.h"
#include "platform/core/WorkerPool.h"

namespace kf {

// The screen the game draws to, in pixels (origin bottom left for input).
struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    bool touchScreen = false;
    // The player's interface scale: screen canvases that scale with the
    // screen draw this much larger (the settings panel's, 0.75 to 1.5).
    float interfaceScale = 1.0f;
    // The named image the mouse pointer shows (its hot spot at the image's
    // top-left corner); empty for the system's own pointer.
    std::string cursor;
};

// The engine: the scene, the clock, input, routines, templates, the scene
// list and every service. One frame runs in this order:
//   1. input        2. start hooks of new components, then the clock moves on
//   3. systems before update (network, physics and triggers, pointer events)
//   4. update hooks   5. routines resumed
//   6. systems after update (agents)   7. late-update hooks   8. overlay
//   9. end-of-frame waits   10. destruction   11. a pending scene load
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *scene_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Input& input() { return input_; }
    RoutineScheduler& routines() { return *routines_; }
    TemplateRegistry& templates() { return templates_; }
    SceneList& scenes() { return scenes_; }
    Random& random() { return random_; }
    Screen& screen() { return screen_; }
    Overlay& overlay() { return overlay_; }
    // The threads that share the crowd's and the physics' per-item loops.
    WorkerPool& workers() { return *workers_; }
    void setWorkerThreads(int threads) { workers_ = std::make_unique<WorkerPool>(threads); }

    void setTimeScale(float s) { clock_.timeScale = s < 0.0f ? 0.0f : s; }
    float timeScale() const { return clock_.timeScale; }

    // The source of input events (the SDL backend, or a script).
    void setInputSource(InputSource* source) { inputSource_ = source; }

    // Services by type: the key-value store, the device, audio, the network...
    template <typename T>
    void provide(std::shared_ptr<T> service) { services_[typeid(T)] = std::move(service); }
    template <typename T>
    T* service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // A system is a service with frame hooks; systems run in the order added.
    template <typename T>
    T& addSystem(std::shared_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(system.get());
        provide<T>(std::move(system));
        return ref;
    }

    // Scene loading. A request made during a frame takes effect at its end.
    void loadScene(const std::string& name);
    void loadScene(int index);
    // Loads at once (before the first frame, or between frames).
    bool loadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    std::uint64_t scenesLoaded() const { return scenesLoaded_; }

    // Runs one frame of the given real length (capped at maxFrameSeconds).
    void frame(double realSeconds);
    double maxFrameSeconds = 0.1;

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

private:
    void applySceneLoad(int index);
    template <typename Hook>
    void eachSystem(Hook hook);

    Clock clock_;
    Input input_;
    InputSource* inputSource_ = nullptr;
    std::vector<InputEvent> events_;
    std::unique_ptr<RoutineScheduler> routines_;
    TemplateRegistry templates_;
    SceneList scenes_;
    Random random_;
    Screen screen_;
    Overlay overlay_;
    std::unique_ptr<WorkerPool> workers_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<EngineSystem*> systems_;
    std::unique_ptr<Scene> scene_;
    std::optional<int> pendingScene_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::uint64_t scenesLoaded_ = 0;
    bool quit_ = false;
};

}  // namespace kf
