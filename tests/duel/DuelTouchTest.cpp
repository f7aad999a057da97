// The duel on a touch screen: the deploy and move switches beside selection
// mode, the camera buttons, the button group while the banner shows, and surrender.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "duel/BoxSelectUnits.h"
#include "duel/MobileMultiplayer.h"
#include "frontend/camera/CamController.h"
#include "platform/ui/Button.h"
#include "tests/duel/support/DuelFixture.h"
#include "tests/platform/store/LogCapture.h"

namespace keepfall::duel::test {
namespace {

using ::testing::HasSubstr;

// Plays a duel between two engines in touch mode, acting through button presses, taps on the field
// and direct calls, then reads the outcome from switches, captions, units and the camera. The
// deploy and move switches live in each engine's DuelShared while selection mode belongs to the
// castle, so a test of how they interact has to look at both. Every test starts after the banner
// has gone, since the buttons are hidden until then.
constexpr int kSoldier = 0;

class DuelTouch : public DuelFixture {
protected:
    DuelTouch() : DuelFixture(true) {}
    // Past the start banner, which hides the touch buttons.
    void SetUp() override {
        // The fixture's own set-up comes first, as the frames below need its duel to be running.
        DuelFixture::SetUp();
        duel.frames(151);
    }

    // Throws where a test would assert: a fatal gtest assertion needs a function returning void,
    // and this one returns a reference. The exception still fails the test with its message.
    MobileMultiplayer& controls(const EngineSide& side) {
        kf::Object* o = side.scene().find(MobileMultiplayer::kObjectName);
        if (!o) throw std::runtime_error("no touch controls");
        return *o->get<MobileMultiplayer>();
    }
    DuelShared& switches(const EngineSide& side) { return DuelShared::of(*side.engine); }
    CastleMultiplayer& mastersOwn() { return castleOf(duel.master, true); }
    // Calls the button's click directly instead of tapping its place on the screen, so where the
    // button is drawn plays no part.
    void press(const EngineSide& side, const std::string& button) {
        kf::Object* o = side.scene().find(button);
        if (!o) throw std::runtime_error("no button " + button);
        o->get<kf::ui::Button>()->click();
    }
};

// Checks the exclusion in both directions: entering selection mode switches deploying off, and
// pressing the deploy button leaves selection mode. The first assertion matters because the test
// relies on deploying being on at the start.
TEST_F(DuelTouch, DeployModeAndSelectionModeAreNeverOnTogether) {
    ASSERT_TRUE(switches(duel.master).deployMode);
    mastersOwn().ChangeSelectionMode();
    EXPECT_TRUE(mastersOwn().selectionMode);
    EXPECT_FALSE(switches(duel.master).deployMode);
    EXPECT_EQ(controls(duel.master).deployText->text, "DEPLOY MODE DISABLED");
    press(duel.master, "Deploy units button");
    EXPECT_TRUE(switches(duel.master).deployMode);
    EXPECT_FALSE(mastersOwn().selectionMode);
    EXPECT_EQ(controls(duel.master).deployText->text, "DEPLOY MODE ENABLED");
    EXPECT_EQ(duel.master.scene().find("Deploy units button")->get<kf::ui::Image>()->colour, glm::vec4(1, 0, 0, 1));
    // The other player's switches are its own.
    EXPECT_TRUE(switches(duel.client).deployMode);
}

TEST_F(DuelTouch, WithDeployModeOffATapDeploysNothingAndWarnsNothing) {
    // With gold in hand, a missing unit or warning comes from the switch and not from an empty
    // purse.
    mastersOwn().gold = 1000.0f;
    press(duel.master, "Deploy units button");
    ASSERT_FALSE(switches(duel.master).deployMode);
    clickWorld(duel.master, {-20.0f, 0.0f, 0.0f});
    // Gives a late effect of the tap time to appear before its absence is checked.
    duel.frames(5);
    EXPECT_TRUE(units(duel.master).empty());
    EXPECT_FALSE(shown(ui(duel.master).goldWarning));
    for (const kf::ObjectRef& warning : ui(duel.master).wrongSideWarnings) EXPECT_FALSE(shown(warning));
}

// Makes the same kind of tap twice with the move switch on, first outside selection mode and then
// inside it, so the mode is the only thing that lets an order through.
TEST_F(DuelTouch, WithTheMoveSwitchOnATapIsAMoveOrderInSelectionModeAndNothingOutsideIt) {
    mastersOwn().gold = 1000.0f;
    Unit& mine = spawnUnit(true, kSoldier, {-30.0f, 0.25f, 20.0f});
    duel.frames(2);
    press(duel.master, "Switch selection mode button");
    ASSERT_TRUE(switches(duel.master).selectionModeMove);
    EXPECT_EQ(textOf(duel.master.scene().find("Switch selection mode button")), "Tap: move");

    clickWorld(duel.master, {-20.0f, 0.0f, 0.0f});  // outside selection mode: no deploy, no order
    EXPECT_EQ(units(duel.master).size(), 1u);
    // Still at the origin, so no order arrived: the tap would have set x to -20.
    EXPECT_EQ(mine.clickedPosition, glm::vec3(0.0f));

    mastersOwn().ChangeSelectionMode();
    // Selected by hand, so no tap or drag is needed before the one being tested. That tap must
    // then leave the selection as it is.
    mine.selected = true;
    const glm::vec3 target{-15.0f, 0.0f, 5.0f};
    clickWorld(duel.master, target);
    EXPECT_LT(glm::distance(mine.clickedPosition, target), 0.01f);
    EXPECT_FALSE(mastersOwn().boxSelection->isSelecting);  // no drag started
    EXPECT_TRUE(mine.selected);
}

TEST_F(DuelTouch, CameraButtonsMoveTheCameraAlongItsOwnAxes) {
    // A known speed makes the distance below predictable.
    CamController::movespeed(*duel.master.engine) = 10.0f;
    kf::Transform& camera = kf::Camera::main(duel.master.scene())->transform();
    MobileMultiplayer& pad = controls(duel.master);
    const glm::vec3 start = camera.position();
    // Opposite directions held together cancel out, and a button counts as held until its release
    // call. Both are therefore released before the forward move is measured.
    pad.MoveCameraButtonDown("left");
    pad.MoveCameraButtonDown("right");
    pad.MoveCameraButtonDown("sideways");  // not a direction: nothing
    duel.frames(10);
    EXPECT_LT(glm::distance(camera.position(), start), 1e-4f);
    pad.MoveCameraButtonUp("left");
    pad.MoveCameraButtonUp("right");
    // Taken before the move, so the expected end point rests on the direction the camera had at
    // the start.
    const glm::vec3 forward = camera.forward();
    pad.MoveCameraButtonDown("up");
    duel.frames(10);
    pad.MoveCameraButtonUp("up");
    EXPECT_LT(glm::distance(camera.position(), start + forward * 2.0f), 1e-3f);  // 10 frames of 0.02 s at 10
}

TEST_F(DuelTouch, TheTouchButtonsShowOnlyWhileTheBattleIsInView) {
    kf::Object* group = nullptr;
    for (kf::Object* o : duel.master.scene().objects())
        if (o->name() == "Buttons") group = o;
    ASSERT_NE(group, nullptr);
    // Reads the group's own flag rather than its state in the hierarchy, so a hidden parent could
    // not pass for the group being switched off.
    EXPECT_TRUE(group->activeSelf());
    castleOf(duel.master, true).EndBattleLocally(10.0f, true, 0, 0);  // the result panel covers the battle
    duel.frames(1);
    EXPECT_FALSE(group->activeSelf());
}

// Surrender, once confirmed, sends nothing itself; the duel menu it leads to
// leaves the abandoned room, so the opponent's match breaks off without a result.
TEST_F(DuelTouch, SurrenderLeavesForTheDuelMenuWhichLeavesTheAbandonedRoom) {
    // Has to exist before the presses, as the message it is searched for is logged on the way out.
    kf::test::LogCapture log;
    press(duel.client, "Surrender button");
    press(duel.client, "Surrender question yes");
    ASSERT_TRUE(duel.stepUntil([&] { return duel.client.started("Start Menu"); }));
    // Checked between the two waits: the client is already in the menu, and the master's battle
    // has still received no result.
    EXPECT_FALSE(mastersOwn().battleEnded);
    ASSERT_TRUE(duel.stepUntil([&] { return duel.master.started("Start Menu"); }));
    EXPECT_THAT(log.text(), HasSubstr("leaving the room of the abandoned match"));
    EXPECT_FALSE(duel.client.client().inRoom());
    EXPECT_FALSE(duel.master.client().inRoom());
}

}  // namespace
}  // namespace keepfall::duel::test
