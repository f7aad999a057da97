#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "frontend/camera/MobileFlags.h"
#include "content/GameEngine.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace keepfall::test {

// The game's engine with a store in memory and the campaign battle loaded,
// stepped at a fixed 50 frames a second with scripted input.
class BattleFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;

    void SetUp() override {
        store = std::make_shared<kf::MemoryStore>();
        makeEngine(false);
    }
    // A fresh engine on the same store; headless as the app's runs without a window.
    void makeEngine(bool headless) {
        GameOptions options;
        options.store = store;
        options.headless = headless;
        engine = makeGameEngine(std::move(options));
        engine->setInputSource(&input);
    }

    void setLevel(int level) {
        store->setString("CurrentLevel", std::to_string(level));
        store->setInt("CurrentLevell", level);
    }
    void load() { ASSERT_TRUE(engine->loadSceneNow("scene1")); }
    // The battle without its enemy waves, for tests that place every unit themselves.
    void loadQuiet() {
        load();
        object("Enemy spawner")->setActive(false);
    }
    // A copy of a unit template of the battle ("militia", "enemy", ...) standing at a point.
    kf::Object& spawn(const std::string& templateName, const glm::vec3& position) {
        const kf::Prefab* prefab = engine->templates().find(templateName);
        if (!prefab) throw std::runtime_error("no unit template " + templateName);
        return scene().instantiate(*prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kStep);
    }
    // Steps until `seconds` more of scaled game time have passed.
    void simulate(double seconds) {
        const std::int64_t target = engine->clock().scaledTicks + kf::Clock::toTicks(seconds);
        while (engine->clock().scaledTicks < target) engine->frame(kStep);
    }
    kf::Scene& scene() { return engine->scene(); }
    // Any object by name, hidden ones included (the scene's look-ups see shown ones only).
    kf::Object* object(const std::string& name) {
        for (kf::Object* o : scene().objects())
            if (o->name() == name && !o->destroyed()) return o;
        return nullptr;
    }
    bool shown(const std::string& name) {
        const kf::Object* o = object(name);
        return o && o->activeInHierarchy();
    }
    Manager& manager() { return *scene().find("Manager")->get<Manager>(); }
    CharacterManager& forces() { return *scene().find("Manager")->get<CharacterManager>(); }

    // A click of the left (or another) button at a screen point, down and up in one frame each.
    void click(glm::vec2 pixel, int button = 0) {
        input.next(kf::ScriptedInput::mouseMove(pixel));
        input.next(kf::ScriptedInput::mouseDown(pixel, button));
        frames(1);
        input.next(kf::ScriptedInput::mouseUp(pixel, button));
        frames(1);
    }
    glm::vec2 screenOf(const glm::vec3& world) {
        return glm::vec2(kf::Camera::main(scene())->worldToScreenPoint(world));
    }
    void clickGround(const glm::vec3& world, int button = 0) { click(screenOf(world), button); }
    void press(const std::string& buttonName) {
        kf::Object* o = scene().find(buttonName);
        ASSERT_NE(o, nullptr) << buttonName;
        click(o->get<kf::ui::RectTransform>()->screenRect().center());
    }
    // Starts the battle through the start button and lets the panel fade.
    void startBattle() {
        press("Start");
        simulate(1.0);
    }

    std::shared_ptr<kf::MemoryStore> store;
    std::unique_ptr<kf::Engine> engine;
    kf::ScriptedInput input;
};

}  // namespace keepfall::test
