/*
 * Drives the real engine one fixed frame at a time and plays the player's part in it. Input is
 * queued first and taken up by the next frame, so the press helpers queue an event and then step,
 * with press and release in separate frames. Objects are looked up by name at the moment of use,
 * then turned into a screen point for the pointer or finger.
 */
#include "tests/frontend/FrontEndFixture.h"

#include "content/GameEngine.h"
#include "platform/console/InterfaceProbe.h"
#include "platform/core/Camera.h"

namespace keepfall::test {

GameTest::GameTest() {
    GameOptions options;
    // The store and device are shared with the engine, so a test can set values before a scene
    // loads and read them back afterwards.
    options.store = store;
    options.device = device;
    engine = makeGameEngine(std::move(options));
    engine->setInputSource(&input);
}

GameTest::~GameTest() {
    // The engine goes first, as it was given a pointer to `input`.
    engine.reset();
}

// ASSERT_TRUE leaves only this function: a failed load is recorded, but the calling test runs on.
void GameTest::load(const std::string& scene) { ASSERT_TRUE(engine->loadSceneNow(scene)); }

void GameTest::frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(kStep);
}

void GameTest::pressKey(kf::Key key) {
    input.next(kf::ScriptedInput::keyDown(key));
    frames(1);
    input.next(kf::ScriptedInput::keyUp(key));
    frames(1);
}

void GameTest::simulate(double seconds) {
    // The goal is counted in whole ticks of scaled time, so the loop ends only if that clock is
    // advancing.
    const std::int64_t target = engine->clock().scaledTicks + kf::Clock::toTicks(seconds);
    while (engine->clock().scaledTicks < target) engine->frame(kStep);
}

bool GameTest::runUntilScene(const std::string& scene, double limit) {
    // The added pass makes up for the fraction int() cuts off: a limit of 2.0 gives 101 frames.
    for (int i = 0; i < int(limit / kStep) + 1; ++i) {
        if (engine->activeSceneName() == scene) return true;
        engine->frame(kStep);
    }
    return engine->activeSceneName() == scene;
}

kf::Object* GameTest::find(const std::string& name) {
    // With several objects of one name the first in the scene's order is taken; destroyed ones
    // still listed are passed over.
    for (kf::Object* o : engine->scene().objects())
        if (o->name() == name && !o->destroyed()) return o;
    return nullptr;
}

glm::vec2 GameTest::screenPoint(const std::string& name) {
    kf::Object* o = find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    // Interface elements give their own point; anything else is projected from its position
    // through the main camera.
    if (auto p = kf::interfacePoint(*o)) return *p;
    kf::Camera* camera = kf::Camera::main(engine->scene());
    EXPECT_NE(camera, nullptr);
    return camera ? glm::vec2(camera->worldToScreenPoint(o->transform().position())) : glm::vec2(0.0f);
}

void GameTest::click(const std::string& name) {
    const glm::vec2 p = screenPoint(name);
    input.next(kf::ScriptedInput::mouseMove(p));
    input.next(kf::ScriptedInput::mouseDown(p));
    frames(1);
    input.next(kf::ScriptedInput::mouseUp(p));
    frames(1);
}

void GameTest::tap(const std::string& name) {
    const glm::vec2 p = screenPoint(name);
    input.next(kf::ScriptedInput::touchDown(0, p));
    frames(1);
    input.next(kf::ScriptedInput::touchUp(0, p));
    frames(1);
}

}  // namespace keepfall::test
