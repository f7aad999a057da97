/*
 * Drives the widgets in two ways: through their setters, which take effect at once, and through
 * scripted input, which only queues events until a frame hands them to the event system. Most
 * checks look at the value, the callbacks heard and the child objects that draw the widget, since
 * these three must stay in step. The children are found by name, such as "Fill", "Checkmark" or
 * "Count", so renaming them in the builder breaks the tests. Pointer positions follow from the
 * 1280x720 screen, whose centre is (640, 360).
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PressLift.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "protocol/Utf8.h"
#include "tests/support/Utf8Cases.h"

namespace kf::ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Widgets = UiFixture;

// `set` is the value asked for, `expected` the one the slider must hold afterwards.
struct SliderCase {
    float min, max;
    bool whole;
    float set;
    float expected;
};

TEST_F(Widgets, SliderKeepsItsValueInRangeAndWhole) {
    // Whole sliders round to the nearest number, so 37.8 becomes 38 and 37.4 becomes 37. NaN needs
    // a case of its own: every ordered comparison with it is false, so a plain clamp can let it
    // through.
    const SliderCase cases[] = {
        {0, 1, false, 0.25f, 0.25f},
        {0, 1, false, -3.0f, 0.0f},
        {0, 1, false, 7.0f, 1.0f},
        {0, 100, true, 37.8f, 38.0f},
        {0, 100, true, 37.4f, 37.0f},
        {10, 20, true, 25.0f, 20.0f},
        {0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const SliderCase& k : cases) {
        Slider& s = slider(*root, "S", Placement::sized({200, 20}), k.min, k.max, k.min);
        // Set before the value, so that the value is rounded as it comes in.
        s.setWholeNumbers(k.whole);
        s.setValue(k.set);
        EXPECT_FLOAT_EQ(s.value(), k.expected) << k.min << ".." << k.max << " set " << k.set;
    }
}

TEST_F(Widgets, SliderNotifiesOnlyWhenTheValueChanges) {
    Slider& s = slider(*root, "Volume", Placement::sized({200, 20}), 0, 1, 0.5f);
    std::vector<float> heard;
    s.onValueChanged.add([&](float v) { heard.push_back(v); });
    // Already the value, so nobody is told.
    s.setValue(0.5f);
    s.setValue(0.8f);
    s.setValue(4.0f);
    s.setValue(9.0f);  // clamped to the same 1
    // Silent, but it really moves the value to 0.1, below the range set next.
    s.setValueWithoutNotify(0.1f);
    // Narrowing the range pulls the value in, and says so.
    s.setRange(0.2f, 0.6f);
    // 0.5, the second 1 and the silent 0.1 are missing; the closing 0.2 comes from the narrowed
    // range.
    EXPECT_THAT(heard, ElementsAre(0.8f, 1.0f, 0.2f));
    // The value sits on the new minimum: (0.2 - 0.2) / (0.6 - 0.2) = 0.
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.0f);
}

TEST_F(Widgets, SliderLookFollowsTheValue) {
    Slider& s = slider(*root, "Zoom", Placement::sized({200, 20}), 10, 30, 15);
    const RectTransform& fill = *s.object().findChild("Fill")->get<RectTransform>();
    const RectTransform& handle = *s.object().findChild("Handle")->get<RectTransform>();
    // The fill's right anchor is the share of the range, not the value: (15 - 10) / (30 - 10) =
    // 0.25.
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
    s.setValue(25);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.75f);
    // Three quarters of the slider's 200 units.
    EXPECT_NEAR(fill.rect().size.x, 150.0f, 1e-3f);
}

TEST_F(Widgets, SliderFollowsThePointer) {
    // 400 wide from x = 440 to 840: a press at 540 is a quarter of the way.
    Slider& s = slider(*root, "Speed", Placement::centered({400, 30}), 0, 8, 0);
    s.setWholeNumbers(true);
    input.next(ScriptedInput::mouseDown({540, 360}));
    frame();
    // (540 - 440) / 400 * 8 = 2.
    EXPECT_FLOAT_EQ(s.value(), 2.0f);
    // The button is still down, so the slider keeps following the pointer outside its rectangle
    // and stops at its maximum.
    input.next(ScriptedInput::mouseMove({900, 360}));  // past the end
    frame();
    EXPECT_FLOAT_EQ(s.value(), 8.0f);
    input.next(ScriptedInput::mouseUp({900, 360}));
    frame();
    s.interactable = false;  // a health bar: shown, not moved
    // The left end, where a slider that still listened would drop to 0.
    click({440, 360});
    EXPECT_FLOAT_EQ(s.value(), 8.0f);
}

// A button's drawing rises while the pointer rests on it and sinks while it
// is pressed, its caption with it; where it is hit does not move.
TEST_F(Widgets, APressLiftMovesTheButtonsDrawingNotItsRectangle) {
    Button& b = button(*root, "Go", "Go", Placement::at({0, 0}, {100, 100}, {200, 60}));
    PressLift& lift = b.object().add<PressLift>();
    // Looks the lift up in the draw list, as that is where it takes effect. The -99 stands for an
    // object that isn't drawn, so it can't be mistaken for a lift of zero.
    const auto liftOf = [&](const char* name) {
        for (const DrawItem& item : drawOrder(engine.scene()))
            if (item.object->name() == name) return item.lift;
        return glm::vec2(-99.0f);
    };
    const glm::vec2 centre = b.object().get<RectTransform>()->screenRect().center();
    frame();
    EXPECT_EQ(liftOf("Go"), glm::vec2(0.0f));
    input.next(ScriptedInput::mouseMove(centre));
    // Half a second of frames for the rise to finish. The comparison after it is exact, so the
    // movement has to land on hoverLift and not merely come close.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(liftOf("Go"), glm::vec2(0.0f, lift.hoverLift));
    EXPECT_EQ(liftOf("Text"), liftOf("Go")) << "the caption rises with it";
    input.next(ScriptedInput::mouseDown(centre));
    frame();
    // Checked after a single frame: sinking takes effect at once, unlike the rise.
    EXPECT_EQ(liftOf("Text"), lift.pressed);
    EXPECT_EQ(events->raycastAll(centre).front(), &b.object()) << "hit where it lies";
    input.next(ScriptedInput::mouseUp(centre));
    // Moved away as well as released, since a pointer still resting on the button would lift it
    // again.
    input.next(ScriptedInput::mouseMove({1000, 600}));
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(liftOf("Go"), glm::vec2(0.0f));
}

TEST_F(Widgets, ToggleFlipsOnClickAndShowsItsCheckmark) {
    Toggle& t = toggle(*root, "Shadows", "Shadows", Placement::centered({200, 30}), false);
    Object& check = *t.object().findDescendant("Checkmark");
    std::vector<bool> heard;
    t.onValueChanged.add([&](bool on) { heard.push_back(on); });
    // An off toggle hides its checkmark by making the object inactive.
    EXPECT_FALSE(check.activeSelf());
    click({640, 360});
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(check.activeSelf());
    click({640, 360});
    EXPECT_THAT(heard, ElementsAre(true, false));
    EXPECT_FALSE(check.activeSelf());
}

TEST_F(Widgets, DropdownListChoosesAnOptionOrClosesUnchanged) {
    Dropdown& d = dropdown(*root, "Quality", Placement::centered({200, 30}), {"Low", "Medium", "High"}, 1);
    std::vector<int> heard;
    d.onValueChanged.add([&](int v) { heard.push_back(v); });
    const Text& label = *d.object().findChild("Label")->get<Text>();
    EXPECT_EQ(label.text, "Medium");

    click({640, 360});
    ASSERT_TRUE(d.expanded());
    // Items hang below the dropdown (its bottom is y = 345), 30 apart: "High" is the third.
    click({640, 345 - 75});
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(label.text, "High");

    click({640, 360});
    ASSERT_TRUE(d.expanded());
    click({100, 600});  // beside the list
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(d.value(), 2);
    // Closing without a choice is not reported.
    EXPECT_THAT(heard, ElementsAre(2));
    // The closed list may outlive the click that closed it, so one more frame passes before it is
    // looked for.
    frame();
    EXPECT_EQ(d.object().findChild("Dropdown List"), nullptr);  // freed
}

TEST_F(Widgets, DropdownOpenListIsDrawnOverLaterPanels) {
    Dropdown& d = dropdown(*root, "Quality", Placement::centered({200, 30}), {"Low", "High"}, 0);
    // Covers y 0 to 340 and is created after the dropdown, so by sibling order alone it would be
    // drawn and hit above the list.
    Object& cover = panel(*root, "Later panel", Placement::at({0, 0}, {0, 0}, {1280, 340}));
    click({640, 360});
    ASSERT_TRUE(d.expanded());
    // y 330 lies both in the list's first row and under the panel.
    EXPECT_NE(events->raycast({640, 330}), &cover);
    click({640, 300});  // the second row, "High", from y 285 to 315, over the later panel
    EXPECT_EQ(d.value(), 1);
}

TEST_F(Widgets, DropdownValueIsClampedToItsOptions) {
    Dropdown& d = dropdown(*root, "Vsync", Placement::sized({200, 30}), {"Off", "Every", "Second"});
    d.setValue(7);
    // Clamped to the last index, 2 for three options.
    EXPECT_EQ(d.value(), 2);
    d.setValue(-1);
    EXPECT_EQ(d.value(), 0);
}

// Holds one input field and records each finished edit in `ended`. The field starts without focus,
// so a test has to click it, or set selectOnShow, before typed text reaches it.
class InputFieldTyping : public UiFixture {
protected:
    // The base fixture has already made `root` when the field reference is bound here.
    InputFieldTyping() : field(inputField(*root, "Name", Placement::centered({300, 40}), "Your name")) {
        field.onEndEdit.add([this](const std::string& s) { ended.push_back(s); });
    }
    // Queues one text event for each code point and runs no frame; the caller must run one before
    // it reads the field.
    void type(const std::u32string& text) {
        for (char32_t c : text) input.next({InputEvent::Type::Text, Key::None, 0, 0, {}, 0.0f, c});
    }
    // The press is handled before this returns, but the release stays queued until the next frame.
    void tap(Key k) {
        input.next(ScriptedInput::keyDown(k));
        frame();
        input.next(ScriptedInput::keyUp(k));
    }
    const Text& shown() const { return *field.object().findChild("Text")->get<Text>(); }

    InputField& field;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTyping, TypingEditsTheFocusedFieldUntilReturn) {
    type(U"ab");
    frame();
    EXPECT_EQ(field.text(), "");  // not focused yet
    click({640, 360});
    EXPECT_TRUE(field.focused());
    EXPECT_EQ(events->selected(), &field.object());
    type(U"Zoë");
    frame();
    EXPECT_EQ(field.text(), "Zoë");
    EXPECT_EQ(shown().text, "Zoë");
    EXPECT_FALSE(field.object().findChild("Placeholder")->activeSelf());
    tap(Key::Backspace);  // a two-byte character goes whole
    EXPECT_EQ(field.text(), "Zo");
    tap(Key::Return);
    EXPECT_FALSE(field.focused());
    EXPECT_THAT(ended, ElementsAre("Zo"));
    // Return ended the edit, so this letter has nowhere to go.
    type(U"x");
    frame();
    EXPECT_EQ(field.text(), "Zo");
    click({640, 360});  // focus again after an edit ended by Return
    EXPECT_TRUE(field.focused());
}

// Typed code points come from the desktop text path; a set text comes from
// elsewhere (a stored name): either way the field holds well-formed text, a
// broken sequence or a code point with no UTF-8 form shown as U+FFFD.
TEST_F(InputFieldTyping, WhatIsTypedOrSetIsHeldWellFormedWithReplacementsShown) {
    click({640, 360});
    for (const auto& c : kf::test::utf8Cases()) {
        SCOPED_TRACE(c.name);
        // Empties the field between cases, which stays focused from the one click above.
        field.setText("");
        type(c.shown);
        frame();
        // The same case is checked on both paths: typed as code points, then set as raw bytes,
        // which may be malformed.
        EXPECT_EQ(field.text(), c.typed);
        field.setText(c.bytes);
        EXPECT_TRUE(proto::isValidUtf8(field.text()));
        EXPECT_EQ(proto::decodeUtf8(field.text()), c.shown);
    }
    field.setText("");
    // A lone surrogate and a value past U+10FFFF, neither of which has a UTF-8 form. They are
    // built by casts because a character literal can't hold them. Each becomes one U+FFFD.
    type(std::u32string{U'a', char32_t(0xD800), char32_t(0x110000), U'b'});
    frame();
    EXPECT_EQ(field.text(), "a\uFFFD\uFFFDb");
}

TEST_F(InputFieldTyping, CharacterLimitCutsTypedAndSetText) {
    field.setCharacterLimit(4);
    click({640, 360});
    type(U"Rüdiger");
    frame();
    // The limit counts characters, not bytes: these four take five bytes.
    EXPECT_EQ(field.text(), "Rüdi");
    field.setText("Alexander");
    EXPECT_EQ(field.text(), "Alex");
}

TEST_F(InputFieldTyping, WithSelectOnShowEachShowingTakesTheKeysWithoutAClickAndReturnSubmits) {
    std::vector<std::string> submitted;
    field.onSubmit.add([&](const std::string& s) { submitted.push_back(s); });
    // Switched on after the field was created, yet the first showing still counts, as the next
    // frame proves.
    field.selectOnShow = true;
    type(U"Al");
    frame();
    EXPECT_EQ(field.text(), "Al");
    EXPECT_EQ(events->selected(), &field.object());
    // Return reports both the submit and the end of the edit.
    tap(Key::Return);
    EXPECT_THAT(submitted, ElementsAre("Al"));
    EXPECT_THAT(ended, ElementsAre("Al"));
    type(U"x");  // still shown: the edit stays ended until a press or the next showing
    frame();
    EXPECT_EQ(field.text(), "Al");
    field.object().setActive(false);
    // A frame passes while the field is hidden, so that showing it again counts as a new showing.
    frame();
    field.object().setActive(true);
    type(U"x");
    frame();
    // The new showing continues the old text at its end and does not replace it.
    EXPECT_EQ(field.text(), "Alx");
    click({50, 50});  // leaving by a press elsewhere is no submit
    EXPECT_THAT(submitted, ElementsAre("Al"));
}

TEST_F(InputFieldTyping, TypingPastTheLimitIsRefusedAndTheCountSaysSo) {
    field.setCharacterLimit(3);
    const Text& count = *field.object().findChild("Count")->get<Text>();
    // The count is up to date as soon as the limit is set, with no frame in between.
    EXPECT_EQ(count.text, "0/3");
    click({640, 360});
    type(U"Bö");
    frame();
    EXPECT_EQ(count.text, "2/3");
    type(U"bby");  // one fits, two do not
    frame();
    EXPECT_EQ(field.text(), "Böb");
    EXPECT_EQ(count.text, "3/3");
    // Dropping part of what was typed raises the flag, even though one letter was accepted.
    EXPECT_TRUE(field.refusedTyping());
    EXPECT_EQ(count.colour, field.refusedColour);
    tap(Key::Backspace);
    // Making room clears the refusal, and the colour goes back with it.
    EXPECT_FALSE(field.refusedTyping());
    EXPECT_EQ(count.colour, field.countColour);
    // Zero means no limit, so there is nothing to count against.
    field.setCharacterLimit(0);
    EXPECT_EQ(count.text, "");
}

TEST_F(InputFieldTyping, PressElsewhereEndsTheEdit) {
    click({640, 360});
    type(U"Ann");
    frame();
    click({50, 50});  // the battlefield
    EXPECT_FALSE(field.focused());
    // The press also clears the event system's selection, not just the field's own focus.
    EXPECT_EQ(events->selected(), nullptr);
    EXPECT_THAT(ended, ElementsAre("Ann"));
}

// Uses a bare Image with no engine or canvas, as clamping depends on nothing else. NaN counts as
// 0.
TEST(ImageFill, FillAmountStaysInRange) {
    Image img;
    const float cases[][2] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        img.setFillAmount(c[0]);
        EXPECT_FLOAT_EQ(img.fillAmount(), c[1]) << c[0];
    }
}

TEST_F(Widgets, CanvasGroupsMultiplyDownTheTree) {
    Object& start = panel(*root, "Start panel", Placement::fill());
    Object& inner = panel(start, "Inner", Placement::fill());
    Object& leaf = panel(inner, "Leaf", Placement::fill());
    start.add<CanvasGroup>().setAlpha(0.5f);
    inner.add<CanvasGroup>().setAlpha(0.5f);
    // Each group on the way up multiplies in: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::alphaAt(leaf), 0.25f);
    start.get<CanvasGroup>()->setAlpha(-0.3f);  // a fade overshooting zero
    EXPECT_FLOAT_EQ(start.get<CanvasGroup>()->alpha(), 0.0f);
    // A disabled group drops out of the product, so its 0.5 no longer counts and the outer 0.8 is
    // left alone.
    inner.get<CanvasGroup>()->setEnabled(false);
    start.get<CanvasGroup>()->setAlpha(0.8f);
    EXPECT_FLOAT_EQ(CanvasGroup::alphaAt(leaf), 0.8f);
}

TEST_F(Widgets, TemplateCopiesGetTheirOwnWidgets) {
    Prefab& tpl = engine.templates().add("Unit button");
    addCanvas(tpl.root());
    Slider& original = slider(tpl.root(), "Health", Placement::sized({100, 10}), 0, 1, 1);
    Object& copy = engine.scene().instantiate(tpl);
    Slider& copied = *copy.findChild("Health")->get<Slider>();
    // Only the copy is moved. If its slider still pointed at the template's fill, the original's
    // bar would shrink to 0.3 and the copy's would stay full.
    copied.setValue(0.3f);
    EXPECT_FLOAT_EQ(original.value(), 1.0f);
    EXPECT_FLOAT_EQ(copy.findChild("Health")->findChild("Fill")->get<RectTransform>()->anchorMax.x, 0.3f);
    EXPECT_FLOAT_EQ(original.object().findChild("Fill")->get<RectTransform>()->anchorMax.x, 1.0f);
}

}  // namespace
}  // namespace kf::ui::test
