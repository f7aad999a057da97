/*
 * Steps small state machines frame by frame and checks which state an Animator is in and how far
 * its clip has played. The fixture puts one Animator with the unit machine into a scene; a test
 * sets bools or triggers, calls run() and reads state() or currentState(). A parameter changes the
 * state only once a frame is stepped. Progress is counted in clip lengths, so 1.25 means one full
 * loop and a quarter. The last two tests need no scene and use a bare controller and a bare
 * Animator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/anim/Animator.h"
#include "tests/platform/physics/SceneFixture.h"

namespace kf {
namespace {

// A unit's machine: idle and walk loop, attack loops while "Attacking" is
// set, spawning is entered from anywhere, death plays once then holds.
std::shared_ptr<AnimatorController> unitController() {
    auto c = std::make_shared<AnimatorController>();
    c->addState("Idle", 2.0f);
    c->addState("Attack", 0.8f);
    c->addState("Spawn", 1.0f);
    c->addState("Die", 1.5f, false);
    // An empty source name means the transition may be taken from any state.
    c->addTransition("", "Spawn").whenTrue("Spawning");
    c->addTransition("Idle", "Attack").whenTrue("Attacking").whenFalse("Spawning");
    c->addTransition("Attack", "Idle").whenFalse("Attacking");
    c->addTransition("Spawn", "Idle").whenFalse("Spawning");
    c->addTransition("", "Die").onTrigger("die");
    return c;
}

class AnimatorTest : public test::SceneFixture {
protected:
    static constexpr double kFrame = 0.05;

    void SetUp() override {
        load([&](Scene& s) {
            animator = &s.create("Knight").add<Animator>();
            animator->controller = unitController();
        });
    }
    // Rounds because a quotient such as 0.15 / 0.05 can land just under 3, and cutting it off
    // would lose a frame.
    void run(double seconds) { frames(int(std::lround(seconds / kFrame)), kFrame); }
    // Needs a controller in place, since without one the state pointer is null.
    std::string state() const { return animator->currentState().state->name; }

    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, NormalisedTimeCountsLoopsAndPhaseWraps) {
    EXPECT_EQ(state(), "Idle");
    run(0.5);
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.25f, 1e-5f);
    // 2.5 s of a 2 s clip make 1.25 loops; the phase keeps only the 0.25.
    run(2.0);
    const AnimatorStateInfo info = animator->currentState();
    EXPECT_NEAR(info.normalizedTime, 1.25f, 1e-5f);
    EXPECT_NEAR(info.phase, 0.25f, 1e-5f);
    EXPECT_TRUE(info.isName("Idle"));
}

TEST_F(AnimatorTest, ClipThatDoesNotLoopHoldsItsLastPose) {
    animator->setTrigger("die");
    run(0.05);
    EXPECT_EQ(state(), "Die");
    run(3.0);
    // 3 s of a 1.5 s clip give about 2: normalised time runs on past the end while the phase stops
    // at 1.
    EXPECT_GT(animator->currentState().normalizedTime, 1.9f);
    EXPECT_FLOAT_EQ(animator->currentState().phase, 1.0f);
    EXPECT_EQ(state(), "Die");  // a trigger is used once: no re-entry
}

TEST_F(AnimatorTest, BoolsDriveTransitionsInTheFrameTheyAreSet) {
    EXPECT_FALSE(animator->getBool("Attacking"));
    animator->setBool("Attacking", true);
    EXPECT_TRUE(animator->getBool("Attacking"));
    run(0.05);
    EXPECT_EQ(state(), "Attack");
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0.0f);  // entered this frame
    run(1.0);
    // The entering frame added no time, so this is 1 s of a 0.8 s clip, or 1.25.
    EXPECT_NEAR(animator->currentState().normalizedTime, 1.0f / 0.8f, 1e-4f);

    // Spawning wins from any state, and blocks the way back to attacking.
    animator->setBool("Spawning", true);
    run(0.05);
    EXPECT_EQ(state(), "Spawn");
    animator->setBool("Spawning", false);
    // One transition is taken per frame, so the way from Spawn through Idle back to Attack needs
    // two.
    run(0.05);
    EXPECT_EQ(state(), "Idle");
    run(0.05);
    EXPECT_EQ(state(), "Attack");  // still attacking
    animator->setBool("Attacking", false);
    run(0.05);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesIt) {
    auto banner = std::make_shared<AnimatorController>();
    banner->addState("Hidden", 1.0f);
    banner->addState("Show", 2.0f, false);
    banner->addState("Gone", 1.0f);
    banner->addTransition("Hidden", "Show").onTrigger("start");
    banner->addTransition("Show", "Gone").afterExitTime(1.0f);
    animator->controller = banner;
    // The new controller has other states, so the machine is put into one of them by name.
    animator->play("Hidden");

    animator->setTrigger("start");
    EXPECT_TRUE(animator->triggerSet("start"));
    run(0.05);
    EXPECT_EQ(state(), "Show");
    EXPECT_FALSE(animator->triggerSet("start"));  // used

    // 1.9 s of 2 s is 0.95, still short of the exit time of 1; the next three frames carry it
    // past.
    run(1.9);
    EXPECT_EQ(state(), "Show");
    run(0.15);
    EXPECT_EQ(state(), "Gone");

    // A trigger no transition from here uses stays set; a reset clears it.
    animator->setTrigger("start");
    run(0.5);
    EXPECT_TRUE(animator->triggerSet("start"));
    animator->resetTrigger("start");
    EXPECT_FALSE(animator->triggerSet("start"));
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZeroAndFollowsItsSpeed) {
    engine.setTimeScale(0.0f);
    animator->setBool("Attacking", true);
    run(1.0);
    EXPECT_EQ(state(), "Attack");  // transitions still happen
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0.0f);

    engine.setTimeScale(1.0f);
    animator->speed = 2.0f;
    run(0.2);
    // 0.2 s at double speed plays 0.4 s of the 0.8 s clip, counted from 0 because nothing advanced
    // during the standstill.
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.4f / 0.8f, 1e-4f);
}

TEST_F(AnimatorTest, ShooterSeesTheReleasePointOncePerLoop) {
    animator->setBool("Attacking", true);
    int releases = 0;
    bool before = false;
    for (int i = 0; i < 600; ++i) {  // 10 s at 60 frames a second, a 0.8 s loop
        engine.frame(1.0 / 60);
        // The last 5% of a loop lasts 0.04 s, more than two frames, so no frame can step over it.
        const bool late = std::fmod(animator->currentState().normalizedTime, 1.0f) >= 0.95f;
        // Counts only the change from early to late, since several frames in a row are late.
        releases += late && !before;
        before = late;
    }
    // A loop takes 48 frames, so 600 frames make just under 12.5 loops, and the thirteenth never
    // reaches its release point.
    EXPECT_EQ(releases, 12);
}

TEST(AnimatorControllerTest, UnknownStatesAreRefused) {
    AnimatorController c;
    c.addState("Idle", 1.0f);
    // Both ends of a transition must have been added as states beforehand.
    EXPECT_THROW(c.addTransition("Idle", "Walk"), std::invalid_argument);
    EXPECT_THROW(c.addState("Blink", 0.0f), std::invalid_argument);
    EXPECT_EQ(c.stateIndex("Idle"), 0);
    EXPECT_EQ(c.stateIndex("Walk"), -1);
}

TEST(AnimatorNoControllerTest, ReadsAsNoState) {
    Animator a;
    EXPECT_EQ(a.currentState().state, nullptr);
    EXPECT_FALSE(a.play("Idle"));
}

}  // namespace
}  // namespace kf
