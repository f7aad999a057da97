#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/device/RecordingDevice.h"
#include "platform/store/MemoryStore.h"

namespace keepfall::test {

// The real game engine with all of its scenes, a store in memory and a device
// that records links and shares; fixed 50 Hz frames with scripted input.
class GameTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;

    GameTest();
    ~GameTest() override;

    void load(const std::string& scene);
    void frames(int n);
    // A key down for one frame and up for the next, as a quick press.
    void pressKey(kf::Key key);
    // Steps until at least `seconds` of game time have passed.
    void simulate(double seconds);
    // Steps (at most `limit` seconds of frames) until the active scene is `scene`; false if it never came.
    bool runUntilScene(const std::string& scene, double limit);
    // A primary click on a named object where it shows on screen (a flat
    // button through the camera, an interface element by its rectangle).
    void click(const std::string& name);
    // A finger lifted at the object's place (first touch).
    void tap(const std::string& name);
    glm::vec2 screenPoint(const std::string& name);
    kf::Object* find(const std::string& name);  // hidden objects too

    std::shared_ptr<kf::MemoryStore> store = std::make_shared<kf::MemoryStore>();
    std::shared_ptr<kf::RecordingDevice> device = std::make_shared<kf::RecordingDevice>();
    kf::ScriptedInput input;
    std::unique_ptr<kf::Engine> engine;
};

}  // namespace keepfall::test
