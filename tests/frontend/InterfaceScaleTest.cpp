// The player's interface scale: chosen on the settings panel's slider, kept
// in the store and honoured by the screen canvases; a stored value outside
// 0.75 to 1.5 (a hand-edited store) is refused with a warning, the default
// used and nothing else of the store touched.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "frontend/settings/InterfaceScale.h"
#include "keys/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/support/LoggerCapture.h"

namespace keepfall::test {
namespace {

using InterfaceScaleTest = GameTest;

TEST_F(InterfaceScaleTest, AStoredScaleOutsideItsRangeIsRefusedWithAWarningAndTheDefaultUsed) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float stored;
        float used;
        bool warned;
    } cases[] = {{"the smallest", 0.75f, 0.75f, false}, {"a larger one", 1.25f, 1.25f, false},
                 {"the largest", 1.5f, 1.5f, false},    {"too small", 0.5f, 1.0f, true},
                 {"just too large", 1.51f, 1.0f, true}, {"zero", 0.0f, 1.0f, true},
                 {"not a number", nan, 1.0f, true},     {"endless", inf, 1.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->setFloat(keys::kInterfaceScale, c.stored);
        store->setFloat(keys::kVolume, 0.3f);
        kf::test::LoggerCapture log(*spdlog::default_logger());
        load("menu");
        load("levelselect");  // a refused value is reported once, not at every scene
        EXPECT_FLOAT_EQ(engine->screen().interfaceScale, c.used);
        EXPECT_EQ(log.linesWith("interface scale").size(), c.warned ? 1u : 0u) << log.text();
        if (std::isfinite(c.stored)) {
            EXPECT_FLOAT_EQ(store->getFloat(keys::kInterfaceScale), c.stored) << "left as stored";
        }
        EXPECT_FLOAT_EQ(store->getFloat(keys::kVolume), 0.3f);
        engine->screen().interfaceScale = 1.0f;
    }
    // Never stored: the default, quietly.
    store->deleteAll();
    kf::test::LoggerCapture log(*spdlog::default_logger());
    load("menu");
    EXPECT_FLOAT_EQ(engine->screen().interfaceScale, 1.0f);
    EXPECT_TRUE(log.linesWith("interface scale").empty());
}

// A press at the slider's left end picks 0.75: kept once the pointer lets go,
// and the battle's start panel is drawn three quarters the size.
TEST_F(InterfaceScaleTest, TheSettingsSliderKeepsTheChosenScaleAndTheInterfaceShrinksToIt) {
    load("scene1");
    frames(2);
    const kf::ui::Rect before = find("Start")->get<kf::ui::RectTransform>()->screenRect();
    click("StartSettingsButton");
    frames(1);
    click("LightingTab");
    frames(1);
    const kf::ui::Rect track = find("Interface scale slider")->get<kf::ui::RectTransform>()->screenRect();
    const glm::vec2 leftEnd{track.min.x + 1.0f, track.center().y};
    input.next(kf::ScriptedInput::mouseMove(leftEnd));
    input.next(kf::ScriptedInput::mouseDown(leftEnd));
    frames(1);
    EXPECT_FLOAT_EQ(engine->screen().interfaceScale, 1.0f) << "not while the pointer holds the slider";
    input.next(kf::ScriptedInput::mouseUp(leftEnd));
    frames(2);
    EXPECT_NEAR(store->getFloat(keys::kInterfaceScale), 0.75f, 0.01f);
    EXPECT_NEAR(engine->screen().interfaceScale, 0.75f, 0.01f);
    const kf::ui::Rect after = find("Start")->get<kf::ui::RectTransform>()->screenRect();
    EXPECT_NEAR(after.size.x, before.size.x * 0.75f, 1.0f);
    EXPECT_NEAR(after.center().x, before.center().x, 1.0f) << "still in the middle";
    // The next battle starts at the kept scale.
    load("scene1");
    frames(2);
    EXPECT_NEAR(find("Start")->get<kf::ui::RectTransform>()->screenRect().size.x, before.size.x * 0.75f, 1.0f);
}

}  // namespace
}  // namespace keepfall::test
