#pragma once
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace kf::test {

// A headless engine running one scene that the test builds, frame by frame.
// Shared by the physics, navigation and animation tests.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // Registers a scene made by `build` and loads it now (systems see sceneLoaded).
    void load(std::function<void(Scene&)> build) {
        const std::string name = "scene" + std::to_string(engine.scenes().size());
        engine.scenes().add(name, [build = std::move(build)](Engine& e) { build(e.scene()); });
        ASSERT_TRUE(engine.loadSceneNow(name));
    }
    void frames(int n, double seconds = kFrame) {
        for (int i = 0; i < n; ++i) engine.frame(seconds);
    }
    // Runs frames until `condition` holds or `seconds` of game time pass; true if it held.
    bool runUntil(const std::function<bool()>& condition, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            if (condition()) return true;
            engine.frame(kFrame);
        }
        return condition();
    }
    Scene& scene() { return engine.scene(); }

    Engine engine;
};

}  // namespace kf::test
