#pragma once
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace kf::test {

// Builds an engine with one scene whose contents the test gives, steps frames
// at a fixed step with scripted input, and runs for N seconds of game time.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;  // 50 frames a second: whole microseconds, exact sums

    EngineFixture() { engine.setInputSource(&input); }

    // Registers a scene (the first registered is index 0).
    void addScene(const std::string& name, std::function<void(Engine&)> build) {
        engine.scenes().add(name, std::move(build));
    }
    void load(const std::string& name) { ASSERT_TRUE(engine.loadSceneNow(name)); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    // Steps until at least `seconds` of scaled game time have passed.
    void simulate(double seconds) {
        const std::int64_t target = engine.clock().scaledTicks + Clock::toTicks(seconds);
        while (engine.clock().scaledTicks < target) engine.frame(kStep);
    }
    Scene& scene() { return engine.scene(); }

    Engine engine;
    ScriptedInput input;
};

}  // namespace kf::test
