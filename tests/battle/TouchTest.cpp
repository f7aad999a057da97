// The touch layout played with fingers: the first touch is the primary
// button, so a tap deploys in deploy mode, a finger drag in selection mode
// draws the box, and a tap in move mode sends the selected units.
#include "battle/Character.h"
#include "platform/console/Console.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

// Each test starts in level 1 with the touch layout on and the battle under way, then feeds
// scripted finger events through `input` and steps frames so the engine can act on them. Targets
// are screen points: `centreOf` gives them for interface elements and `screenOf` for places on the
// field.
class TouchTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // Set before the level loads, so the scene comes up with the touch screen already in
        // force.
        engine->screen().touchScreen = true;
        setLevel(1);
        loadQuiet();
        tapAt(centreOf("Start"));
        simulate(1.0);
    }
    glm::vec2 centreOf(const std::string& name) {
        return scene().find(name)->get<kf::ui::RectTransform>()->screenRect().center();
    }
    // Press and release get a frame each, so the engine sees the finger down in one frame and
    // lifted in the next. A finger other than 0 can tap while finger 0 stays down.
    void tapAt(glm::vec2 p, int finger = 0) {
        input.next(kf::ScriptedInput::touchDown(finger, p));
        frames(1);
        input.next(kf::ScriptedInput::touchUp(finger, p));
        frames(1);
    }
    void fingerDrag(glm::vec2 from, glm::vec2 to) {
        input.next(kf::ScriptedInput::touchDown(0, from));
        frames(1);
        // Four equal steps, a frame each: a drag from x = 100 to x = 180 passes 120, 140 and 160
        // and reaches 180 before the finger lifts there.
        for (int i = 1; i <= 4; ++i) {
            input.next(kf::ScriptedInput::touchMove(0, from + (to - from) * (float(i) / 4.0f)));
            frames(1);
        }
        input.next(kf::ScriptedInput::touchUp(0, to));
        frames(1);
    }
    int knights() { return int(scene().countWithTag("Knight")); }
    const glm::vec3 ground{-30.0f, 0.0f, 0.0f};
};

TEST_F(TouchTest, AConsoleTapOnTheFieldDeploysInDeployModeOnly) {
    ASSERT_NE(scene().find("Mobile"), nullptr);
    kf::Console console(*engine, input, kStep);
    const glm::vec2 p = screenOf(ground);
    // Read before the tap, so the difference afterwards is the price of exactly one troop.
    const int gold = CharacterManager::gold(*engine);
    console.execute("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
    EXPECT_EQ(knights(), 1);
    EXPECT_EQ(CharacterManager::gold(*engine), gold - forces().troops[0].troopCosts);
    tapAt(centreOf("Deploy units button"));  // deploy mode off
    ASSERT_FALSE(MobileFlags::deployMode(*engine));
    console.execute("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
    // Still the one knight from the first tap: the same point now adds none.
    EXPECT_EQ(knights(), 1);
}

TEST_F(TouchTest, ASecondFingerIsNotThePrimaryButton) {
    const glm::vec2 p = screenOf(ground);
    // Finger 0 goes down and is never lifted, so the tap that follows comes from a second finger.
    input.next(kf::ScriptedInput::touchDown(0, centreOf("Surrender button") + glm::vec2(0.0f, 200.0f)));
    frames(1);
    tapAt(p, 1);  // while the first finger rests elsewhere
    EXPECT_EQ(knights(), 0);
}

TEST_F(TouchTest, AFingerDragSelectsAndATapInMoveModeSendsTheSelection) {
    kf::Object& unit = spawn("militia", ground);
    frames(1);
    tapAt(centreOf("Character selection button"));
    ASSERT_TRUE(CharacterManager::selectionMode(*engine));
    EXPECT_FALSE(MobileFlags::deployMode(*engine));  // selection mode switches deploying off
    const glm::vec2 at = screenOf(unit.transform().position());
    // Opposite corners of a box 80 pixels on a side, centred on the unit.
    fingerDrag(at + glm::vec2(-40.0f, 40.0f), at + glm::vec2(40.0f, -40.0f));
    ASSERT_TRUE(unit.get<Character>()->selected);
    tapAt(centreOf("Switch selection mode button"));
    ASSERT_TRUE(MobileFlags::selectionModeMove(*engine));
    const glm::vec3 destination{-20.0f, 0.0f, 8.0f};
    tapAt(screenOf(destination));
    EXPECT_TRUE(unit.get<Character>()->goingToClickedPos);
    // The point goes to the screen and back to the ground, hence a tolerance instead of equality.
    EXPECT_LT(glm::distance(CharacterManager::clickedPos(*engine), destination), 0.5f);
    // The one knight is the militia spawned at the start.
    EXPECT_EQ(knights(), 1);  // nothing deployed on the way
}

TEST_F(TouchTest, AUnitIsDraggedFromItsButtonOntoTheField) {
    ASSERT_TRUE(forces().mobileDragInput);
    const glm::vec2 button = centreOf("0");
    const glm::vec2 field = screenOf(ground);
    const int gold = CharacterManager::gold(*engine);
    input.next(kf::ScriptedInput::touchDown(0, button));
    frames(1);
    ASSERT_TRUE(forces().canDrag);
    EXPECT_EQ(knights(), 0);  // the press on the button deploys nothing
    // The fifth step brings the finger onto `field` while it is still down, so the preview can be
    // checked there before the release deploys the unit.
    for (int i = 1; i <= 5; ++i) {
        input.next(kf::ScriptedInput::touchMove(0, button + (field - button) * (float(i) / 5.0f)));
        frames(1);
    }
    EXPECT_EQ(forces().dragPreview->get<kf::ui::RectTransform>()->position(), field);
    input.next(kf::ScriptedInput::touchUp(0, field));
    frames(1);
    EXPECT_EQ(knights(), 1);
    EXPECT_EQ(CharacterManager::gold(*engine), gold - forces().troops[0].troopCosts);
    EXPECT_FALSE(forces().canDrag);
    EXPECT_LT(glm::distance(scene().findWithTag("Knight").front()->transform().position(), ground), 1.0f);
}

}  // namespace
}  // namespace keepfall::test
