/*
 * Checks how mouse and touch input turns into enter, exit, down, up, click and drag calls on UI
 * elements. A test queues scripted input, and frame() then delivers what is queued. Recorder
 * components write lines such as "A down" into one shared log, which takeLog() empties, so each
 * check sees only what happened since the last one. Other tests count button clicks or ask
 * raycast() directly. Positions are screen pixels with y growing upward, on a 1280 by 720 screen
 * unless a test changes it.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kf::ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PointerEvents : public UiFixture {
protected:
    Object& recorded(Object& parent, const std::string& name, const Placement& at) {
        Object& o = panel(parent, name, at);
        o.add<Recorder>(log);
        return o;
    }
    // Empties the vector itself and leaves the pointer alone, so the recorders that were given the
    // pointer go on writing to the same log.
    std::vector<std::string> takeLog() { return std::exchange(*log, {}); }

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

TEST_F(PointerEvents, HoverPressAndReleaseArriveInOrder) {
    // A covers 100 to 200 on both axes, so (150, 150) is inside it and (500, 500) is not.
    recorded(*root, "A", Placement::at({0, 0}, {100, 100}, {100, 100}));
    input.next(ScriptedInput::mouseMove({150, 150}));
    frame();
    EXPECT_THAT(takeLog(), ElementsAre("A enter"));
    input.next(ScriptedInput::mouseDown({150, 150}));
    frame();
    EXPECT_THAT(takeLog(), ElementsAre("A down"));
    // The release is 2 pixels right of the press and 1 above it, which is too little for a drag,
    // so the click still comes.
    input.next(ScriptedInput::mouseUp({152, 151}));
    frame();
    EXPECT_THAT(takeLog(), ElementsAre("A up", "A click"));
    input.next(ScriptedInput::mouseMove({500, 500}));
    frame();
    EXPECT_THAT(takeLog(), ElementsAre("A exit"));
    // The pointer rests here, and a frame without new input must not repeat any event.
    frame();
    EXPECT_THAT(takeLog(), IsEmpty());
}

TEST_F(PointerEvents, ReleasingAwayFromThePressedElementDoesNotClick) {
    int clicks = 0;
    button(*root, "A", "", Placement::at({0, 0}, {100, 100}, {100, 100}), [&] { ++clicks; });
    recorded(*root, "B", Placement::at({0, 0}, {300, 100}, {100, 100}));
    input.next(ScriptedInput::mouseDown({150, 150}));
    frame();
    input.next(ScriptedInput::mouseUp({350, 150}));
    frame();
    EXPECT_EQ(clicks, 0);
    // B is entered because the pointer is now over it, but it gets no "up": the release belongs to
    // A, where the press was.
    EXPECT_THAT(takeLog(), ElementsAre("B enter"));
    // Pressed on B and released on A: neither clicks.
    click({350, 150});
    input.next(ScriptedInput::mouseDown({350, 150}));
    frame();
    input.next(ScriptedInput::mouseUp({150, 150}));
    frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEvents, TopmostElementIsHitFirst) {
    // Back covers x 440 to 840 and y 160 to 560, and Child x 590 to 690 and y 310 to 410. The
    // points below are picked to fall on chosen overlaps of these.
    Object& back = recorded(*root, "Back", Placement::centered({400, 400}));
    recorded(back, "Child", Placement::centered({100, 100}));
    // Covers x 640 to 740 and y 360 to 460, so the point (640, 360) is its very corner: the edge
    // counts as inside.
    recorded(*root, "Front", Placement::at({0, 0}, {640, 360}, {100, 100}));  // later sibling: drawn over Back
    Object& top = canvas(engine.scene(), "Top canvas", {1280, 720}, 5);
    Object& overlay = recorded(top, "Overlay", Placement::at({0, 0}, {700, 300}, {100, 100}));
    // Created before the top canvas but sorted under it.
    EXPECT_EQ(events->raycast({640, 360}), engine.scene().find("Front"));
    // Back also covers this point, but the canvas with sort order 5 comes first.
    EXPECT_EQ(events->raycast({750, 350}), &overlay);
    EXPECT_EQ(events->raycast({600, 340}), engine.scene().find("Child"));
    EXPECT_EQ(events->raycast({460, 200}), &back);
    EXPECT_EQ(events->raycast({10, 10}), nullptr);
    // The list runs from front to back, and a child comes before its parent because it is drawn
    // over it. Overlay is absent, as it starts at x 700.
    const std::vector<Object*> all = events->raycastAll({650, 370});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name(), "Front");
    EXPECT_EQ(all[1]->name(), "Child");
    EXPECT_EQ(all[2]->name(), "Back");
}

TEST_F(PointerEvents, PointerPassesThroughWhatCannotBeHit) {
    Object& back = recorded(*root, "Back", Placement::centered({400, 400}));
    Object& front = recorded(*root, "Front", Placement::centered({200, 200}));
    const glm::vec2 centre{640, 360};
    ASSERT_EQ(events->raycast(centre), &front);

    // Each way to let the pointer through is undone before the next one is tried, so every check
    // depends on one setting alone.
    front.get<Image>()->raycastTarget = false;
    EXPECT_EQ(events->raycast(centre), &back);
    front.get<Image>()->raycastTarget = true;

    front.get<Image>()->setEnabled(false);
    EXPECT_EQ(events->raycast(centre), &back);
    front.get<Image>()->setEnabled(true);

    front.add<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(events->raycast(centre), &back);
    front.get<CanvasGroup>()->blocksRaycasts = true;

    front.setActive(false);
    EXPECT_EQ(events->raycast(centre), &back);
    front.setActive(true);

    // An invisible panel still catches the pointer: only hiding it or letting rays through frees it.
    front.get<CanvasGroup>()->setAlpha(0.0f);
    EXPECT_EQ(events->raycast(centre), &front);

    // With its canvas off neither panel can be hit, though both are still active.
    root->get<Canvas>()->setEnabled(false);
    EXPECT_EQ(events->raycast(centre), nullptr);
}

TEST_F(PointerEvents, LabelsDoNotHideTheButtonUnderThem) {
    int clicks = 0;
    Button& b = button(*root, "Start", "Start", Placement::centered({200, 60}), [&] { ++clicks; });
    // Makes sure there is a label over the button, since without one the click below would prove
    // nothing.
    EXPECT_TRUE(b.object().findChild("Text")->get<Text>());
    click({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, EventsBubbleToTheNearestAncestorWithAHandler) {
    Object& parent = recorded(*root, "Parent", Placement::centered({400, 400}));
    // It covers x 590 to 690 and y 310 to 410, so it lies under the pointer itself, and the events
    // have to climb to Parent.
    panel(parent, "Plain child", Placement::centered({100, 100}));  // no handler of its own
    click({640, 360});
    // Hovering the child keeps the parent entered; the press and click reach the parent.
    EXPECT_THAT(takeLog(), ElementsAre("Parent enter", "Parent down", "Parent up", "Parent click"));
}

TEST_F(PointerEvents, DragBeginsPastTheThresholdAndCancelsTheClick) {
    Object& handle = recorded(*root, "Handle", Placement::centered({200, 200}));
    input.next(ScriptedInput::mouseDown({640, 360}));
    frame();
    input.next(ScriptedInput::mouseMove({645, 360}));  // under the threshold
    frame();
    EXPECT_THAT(takeLog(), ElementsAre("Handle enter", "Handle down"));
    // Now 30 pixels right and 20 up from the press, which is past the threshold. The drag begins
    // and delivers its first movement in the same frame.
    input.next(ScriptedInput::mouseMove({670, 380}));
    frame();
    EXPECT_THAT(takeLog(), ElementsAre("Handle beginDrag", "Handle drag"));
    // The first drag carries the whole way from the press, so a dragged panel keeps up.
    EXPECT_EQ(handle.get<Recorder>()->lastDragDelta, glm::vec2(30, 20));
    input.next(ScriptedInput::mouseMove({680, 380}));
    frame();
    // From the second drag on, the delta counts from the last position: 680 - 670 = 10.
    EXPECT_EQ(handle.get<Recorder>()->lastDragDelta, glm::vec2(10, 0));
    frame();  // no movement, no drag event
    input.next(ScriptedInput::mouseUp({680, 380}));
    frame();
    // The pointer is let go over the element it pressed, yet no click follows, because a drag had
    // begun. The "up" comes before "endDrag".
    EXPECT_THAT(takeLog(), ElementsAre("Handle drag", "Handle up", "Handle endDrag"));
}

// Moves an element with the pointer, as the draggable panels do.
class DragMover : public ComponentOf<DragMover>, public DragHandler {
public:
    void onDrag(const PointerEventData& e) override {
        RectTransform& r = *object().get<RectTransform>();
        // position() and delta are both in screen pixels, so they add up without regard to the
        // canvas scale.
        r.setPosition(r.position() + e.delta);
    }
};

TEST_F(PointerEvents, DraggedPanelFollowsThePointerAtAnyScale) {
    // At this size the canvas scale is 1.5, so a mix-up of pixels and canvas units would leave the
    // panel behind the pointer or ahead of it.
    engine.screen().width = 1920;
    engine.screen().height = 1080;
    Object& panel = ui::panel(*root, "Window", Placement::centered({200, 200}));
    panel.add<DragMover>();
    input.next(ScriptedInput::mouseDown({960, 540}));
    frame();
    input.next(ScriptedInput::mouseMove({1000, 500}));
    frame();
    input.next(ScriptedInput::mouseMove({1100, 400}));
    frame();
    // The panel starts centred at (960, 540) and the pointer travels 140 right and 140 down in two
    // drags, which gives (1100, 400). A lost first movement would show here.
    EXPECT_NEAR(panel.get<RectTransform>()->position().x, 1100.0f, 1e-3f);
    EXPECT_NEAR(panel.get<RectTransform>()->position().y, 400.0f, 1e-3f);
}

TEST_F(PointerEvents, ButtonClicksThroughTheFrameLoopWhenInteractable) {
    int clicks = 0;
    Button& b = button(*root, "Go", "Go", Placement::centered({200, 60}), [&] { ++clicks; });
    click({640, 360});
    EXPECT_EQ(clicks, 1);

    b.interactable = false;
    click({640, 360});
    EXPECT_EQ(clicks, 1);
    b.interactable = true;

    // A group on the canvas root reaches the button below it. The button's own flag is true again
    // by now, so the Disabled state comes from the group alone.
    CanvasGroup& group = root->add<CanvasGroup>();
    group.interactable = false;
    click({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.state(), Selectable::State::Disabled);
    group.interactable = true;

    click({640, 360});
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEvents, ButtonTintFollowsHoverAndPress) {
    Button& b = button(*root, "Go", "", Placement::centered({200, 60}));
    Image& img = *b.object().get<Image>();
    img.colour = {0.7f, 0.7f, 0.7f, 1.0f};  // the game's own tint stays apart from the state's
    input.next(ScriptedInput::mouseMove({640, 360}));
    frame();
    EXPECT_EQ(b.state(), Selectable::State::Highlighted);
    // Hovering changes only tint; the colour set above stays as it is, and the two are multiplied
    // when the image is drawn.
    EXPECT_EQ(img.tint, b.colors.highlighted);
    input.next(ScriptedInput::mouseDown({640, 360}));
    frame();
    EXPECT_EQ(b.state(), Selectable::State::Pressed);
    EXPECT_EQ(img.drawColour(), img.colour * b.colors.pressed);
    // The release and the move away are handled in one frame, so the button ends in Normal and
    // does not stay Highlighted.
    input.next(ScriptedInput::mouseUp({640, 360}));
    input.next(ScriptedInput::mouseMove({10, 10}));
    frame();
    EXPECT_EQ(b.state(), Selectable::State::Normal);
    EXPECT_EQ(img.tint, b.colors.normal);
}

TEST_F(PointerEvents, ClickInOneFrameStillPressesTheButton) {
    int clicks = 0;
    button(*root, "Go", "", Placement::centered({200, 60}), [&] { ++clicks; });
    // Press and release are both queued before the frame. Looking only at the button's state at
    // the end of the frame would miss the click, so the events have to be handled one by one.
    input.next(ScriptedInput::mouseDown({640, 360}));
    input.next(ScriptedInput::mouseUp({640, 360}));
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, ButtonHandlerRunsBeforeUpdatesOfTheSameFrame) {
    // A click that hides its panel: update code of the same frame already sees the pointer over it.
    Object& panel = ui::panel(*root, "Panel", Placement::centered({400, 400}));
    button(panel, "Close", "", Placement::centered({100, 40}), [&] { panel.setActive(false); });
    click({640, 360});
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(events->isPointerOverUI());
    // The next frame looks again at what lies under the pointer, and the hidden panel no longer
    // counts.
    frame();
    EXPECT_FALSE(events->isPointerOverUI());
}

TEST_F(PointerEvents, PointerOverUiForTheMouseAndEachTouch) {
    panel(*root, "Bar", Placement::at({0, 0}, {0, 0}, {1280, 100}));
    input.next(ScriptedInput::mouseMove({640, 50}));
    frame();
    EXPECT_TRUE(events->isPointerOverUI());
    // The free function needs only the engine and must agree with the event system.
    EXPECT_TRUE(isPointerOverUI(engine));
    input.next(ScriptedInput::mouseMove({640, 400}));
    frame();
    EXPECT_FALSE(events->isPointerOverUI());

    // While touches are present the first of them is the primary pointer.
    input.next(ScriptedInput::touchDown(3, {100, 50}));
    // Finger 3 is over the bar, which is 100 high; finger 4, at y 500, is over nothing.
    input.next(ScriptedInput::touchDown(4, {100, 500}));
    frame();
    EXPECT_TRUE(events->isPointerOverUI(3));
    EXPECT_FALSE(events->isPointerOverUI(4));
    EXPECT_TRUE(events->isPointerOverUI());
    // An id that never touched the screen is over nothing.
    EXPECT_FALSE(events->isPointerOverUI(9));
    // A finger lifted this frame still answers where it was lifted, then is forgotten.
    input.next(ScriptedInput::touchUp(3, {100, 50}));
    frame();
    EXPECT_TRUE(events->isPointerOverUI(3));
    frame();
    EXPECT_FALSE(events->isPointerOverUI(3));
    EXPECT_FALSE(events->isPointerOverUI());  // finger 4, over the battlefield
}

TEST_F(PointerEvents, TapWithinOneFrameClicksAndLeaves) {
    recorded(*root, "A", Placement::centered({200, 200}));
    int clicks = 0;
    // The button sits on the same object as the recorder, and both have to hear of the click.
    root->findChild("A")->add<Button>().onClick.add([&] { ++clicks; });
    input.next(ScriptedInput::touchDown(0, {640, 360}));
    input.next(ScriptedInput::touchUp(0, {640, 360}));
    frame();
    EXPECT_EQ(clicks, 1);
    // A lifted finger is nowhere any more, so the tap ends with an exit, while a mouse would go on
    // hovering.
    EXPECT_THAT(takeLog(), ElementsAre("A enter", "A down", "A up", "A click", "A exit"));
}

TEST_F(PointerEvents, TouchesTakeOverFromTheMouseWithoutDoubleClicks) {
    int clicks = 0;
    button(*root, "Go", "", Placement::centered({200, 60}), [&] { ++clicks; });
    // A phone reports the finger as the mouse too: the finger alone counts.
    input.next(ScriptedInput::touchDown(0, {640, 360}));
    input.next(ScriptedInput::mouseDown({640, 360}));
    frame();
    input.next(ScriptedInput::touchUp(0, {640, 360}));
    input.next(ScriptedInput::mouseUp({640, 360}));
    frame();
    // One more frame, now without any touch, gives a leftover mouse click the chance to show up.
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, HiddenElementIsLeftSoItDoesNotStayHighlighted) {
    Button& b = button(*root, "Go", "", Placement::centered({200, 60}));
    input.next(ScriptedInput::mouseMove({640, 360}));
    frame();
    ASSERT_TRUE(b.hovered());
    b.object().setActive(false);
    frame();
    // No frame runs after the button is shown again, so hovered() tells what became of the hover
    // while it was hidden. Another frame would enter it anew, as the pointer has not moved.
    b.object().setActive(true);
    EXPECT_FALSE(b.hovered());
}

TEST_F(PointerEvents, SceneLoadForgetsPressAndHover) {
    engine.scenes().add("next", [](Engine&) {});
    recorded(*root, "A", Placement::centered({200, 200}));
    input.next(ScriptedInput::mouseDown({640, 360}));
    frame();
    // This loads the scene at once, outside a frame, so the check that follows shows that the old
    // hover is dropped without waiting for the next one.
    engine.loadSceneNow("next");
    EXPECT_FALSE(events->isPointerOverUI());
    input.next(ScriptedInput::mouseUp({640, 360}));
    frame();  // the release finds nothing pressed
    // Neither "up" nor "click" is added after the load, though the release is at the place of the
    // press.
    EXPECT_THAT(takeLog(), ElementsAre("A enter", "A down"));
}

}  // namespace
}  // namespace kf::ui::test
