// Input edges from scripted events, and the seeded random source.
#include "platform/core/Random.h"
#include "tests/support/EngineFixture.h"

namespace kf {
namespace {

class InputTest : public test::EngineFixture {
protected:
    void SetUp() override {
        addScene("s", [](Engine&) {});
        load("s");
    }
    // Read-only on purpose of the tests: input changes only through scripted events, which take
    // effect in the next frame.
    const Input& in() { return engine.input(); }
};

TEST_F(InputTest, KeyEdgesLastOneFrameAndAClickWithinOneFrameIsSeen) {
    input.next(ScriptedInput::keyDown(Key::Escape));
    frames(1);
    EXPECT_TRUE(in().backKeyDown());
    EXPECT_TRUE(in().getKey(Key::Escape));
    // A frame without events clears the edge but leaves the key held.
    frames(1);
    EXPECT_FALSE(in().getKeyDown(Key::Escape));
    EXPECT_TRUE(in().getKey(Key::Escape)) << "held until released";
    input.next(ScriptedInput::keyUp(Key::Escape));
    frames(1);
    EXPECT_TRUE(in().getKeyUp(Key::Escape));
    EXPECT_FALSE(in().getKey(Key::Escape));

    // Both events fall into one frame, so both edges are set while the button already reads as up.
    // Code that looks only at the held state would miss this click.
    input.next(ScriptedInput::mouseDown({100, 50}));
    input.next(ScriptedInput::mouseUp({100, 50}));
    frames(1);
    EXPECT_TRUE(in().getMouseButtonDown(0));
    EXPECT_TRUE(in().getMouseButtonUp(0));
    EXPECT_FALSE(in().getMouseButton(0));
    EXPECT_EQ(in().mousePosition(), glm::vec2(100, 50));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndLeaveAfterEnding) {
    // 3 is the finger's id, carried by each of its events; touch(0) below is the position in the
    // list of current touches.
    input.next(ScriptedInput::touchDown(3, {10, 10}));
    frames(1);
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().touch(0)->phase, TouchPhase::Began);
    frames(1);
    EXPECT_EQ(in().touch(0)->phase, TouchPhase::Stationary);
    input.next(ScriptedInput::touchMove(3, {30, 10}));
    frames(1);
    EXPECT_EQ(in().touch(0)->phase, TouchPhase::Moved);
    // From x = 10 to x = 30 within this frame.
    EXPECT_EQ(in().touch(0)->deltaPosition, glm::vec2(20, 0));
    input.next(ScriptedInput::touchUp(3, {30, 10}));
    frames(1);
    // An ended touch stays listed for one frame so that readers can see it end, and is gone in the
    // next.
    EXPECT_EQ(in().touch(0)->phase, TouchPhase::Ended);
    frames(1);
    EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(InputTest, AxesComeFromArrowsAndLettersAndKeyNamesParse) {
    input.next(ScriptedInput::keyDown(Key::D));
    input.next(ScriptedInput::keyDown(Key::Down));
    frames(1);
    // Right and up are positive, so D gives 1 and the down arrow -1; an unknown axis reads 0 and
    // raises no error.
    EXPECT_EQ(in().getAxis("Horizontal"), 1.0f);
    EXPECT_EQ(in().getAxis("Vertical"), -1.0f);
    EXPECT_EQ(in().getAxis("Nonsense"), 0.0f);
    EXPECT_EQ(keyFromName("escape"), Key::Escape);
    EXPECT_EQ(keyFromName("F11"), Key::F11);
    // A second name for the same key, the one backKeyDown() asks for.
    EXPECT_EQ(keyFromName("back"), Key::Escape);
    EXPECT_EQ(keyFromName("nope"), std::nullopt);
    EXPECT_EQ(keyName(Key::Space), "space");
}

TEST(RandomTest, SameSeedSameSequenceAndRangesStayInBounds) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.range(0, 5);
        EXPECT_EQ(x, b.range(0, 5));
        EXPECT_GE(x, 0);
        // The whole-number range leaves out its upper end, while the float range below may reach
        // it.
        EXPECT_LT(x, 5);
        const float f = a.range(-2.0f, 3.0f);
        EXPECT_EQ(f, b.range(-2.0f, 3.0f));
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        // The combined assignment does not cut short, so a draws a number in every round, even
        // once a difference was found.
        differs |= c.range(0, 1000) != a.range(0, 1000);
        // b draws too, only to keep step with a; otherwise the two would part in the next round.
        b.range(0, 1000);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.range(7, 7), 7) << "an empty range gives its start";
}

}  // namespace
}  // namespace kf
