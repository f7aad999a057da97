// The settings panel's keys page as a player uses it in the battle: a key
// chosen for a control holds at once and is kept in keepfall.toml, a key in
// use is refused with a message, and "Reset keys" brings every default back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/CharacterManager.h"
#include "frontend/settings/KeyRebinding.h"
#include "platform/config/GameSettings.h"
#include "platform/core/Camera.h"
#include "platform/ui/Text.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/platform/store/TempDir.h"

namespace keepfall::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class KeyRebindingTest : public GameTest {
protected:
    // The game started from its data directory, as the program starts.
    void SetUp() override { *engine->service<kf::GameSettings>() = kf::GameSettings::load(dir.path()); }

    void openKeys() {
        load("scene1");
        frames(2);
        click("Start");
        simulate(2.0);  // the start panel fades out
        click("SettingsButton");
        click("KeysTab");
    }
    void closeSettings() {
        click("CloseSettings");
        frames(2);
    }
    std::string keyShown(const std::string& control) { return find(control + " key")->getInChildren<kf::ui::Text>()->text; }
    std::string message() { return find("Keys message")->get<kf::ui::Text>()->text; }
    std::string file() { return kf::test::readFile(dir / "keepfall.toml"); }
    // The key chosen for a control as a player does it: its button, then the key.
    void choose(const std::string& control, kf::Key key) {
        click(control + " key");
        EXPECT_EQ(keyShown(control), KeyRebinding::kWaiting);
        pressKey(key);
    }
    bool selecting() { return CharacterManager::selectionMode(*engine); }

    kf::test::TempDir dir;
};

TEST_F(KeyRebindingTest, AKeyChosenInThePanelHoldsInTheBattleAndIsKeptInTheFile) {
    openKeys();
    choose("Selection mode", kf::Key::Q);
    EXPECT_EQ(keyShown("Selection mode"), "Q");
    EXPECT_EQ(message(), "");
    EXPECT_THAT(file(), HasSubstr("selection_mode = \"q\""));
    choose("Camera left", kf::Key::J);
    closeSettings();

    pressKey(kf::Key::Space);  // no longer selection mode's key
    EXPECT_FALSE(selecting());
    pressKey(kf::Key::Q);
    EXPECT_TRUE(selecting());
    pressKey(kf::Key::Q);
    EXPECT_FALSE(selecting());

    // The camera pans left on the new key.
    kf::Transform& camera = kf::Camera::main(engine->scene())->transform();
    const float x = camera.position().x;
    input.next(kf::ScriptedInput::keyDown(kf::Key::J));
    frames(20);
    input.next(kf::ScriptedInput::keyUp(kf::Key::J));
    frames(1);
    EXPECT_LT(camera.position().x, x - 1.0f);

    // The next run of the game starts with them.
    const kf::GameSettings again = kf::GameSettings::load(dir.path());
    EXPECT_EQ(again.keys.key(kf::Control::SelectionMode), kf::Key::Q);
    EXPECT_EQ(again.keys.key(kf::Control::PanLeft), kf::Key::J);
}

TEST_F(KeyRebindingTest, AKeyInUseIsRefusedWithAMessageAndResetBringsTheDefaultsBack) {
    openKeys();
    choose("Selection mode", kf::Key::Q);
    const struct {
        const char* control;
        kf::Key key;
        const char* message;
    } refused[] = {{"Clear selection", kf::Key::Q, "Q is already used for Selection mode."},
                   {"Frame display", kf::Key::D, "D is already used for Camera right."},
                   {"Camera back", kf::Key::Down, "The arrow keys always move the camera."}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.control);
        const std::string before = keyShown(r.control);
        choose(r.control, r.key);
        EXPECT_EQ(message(), r.message);
        EXPECT_EQ(keyShown(r.control), before);
    }
    EXPECT_THAT(file(), Not(HasSubstr("clear_selection = \"q\"")));
    closeSettings();
    pressKey(kf::Key::Q);
    EXPECT_TRUE(selecting());  // Q still does what it did
    pressKey(kf::Key::X);      // and clear selection's key is still X
    EXPECT_TRUE(selecting());

    click("SettingsButton");
    click("KeysTab");
    click("Reset keys");
    EXPECT_EQ(message(), KeyRebinding::kReset);
    frames(1);
    EXPECT_EQ(keyShown("Selection mode"), "Space");
    EXPECT_EQ(kf::GameSettings::load(dir.path()).keys, kf::KeyBindings{});
    closeSettings();
    pressKey(kf::Key::Space);
    EXPECT_FALSE(selecting());
}

}  // namespace
}  // namespace keepfall::test
