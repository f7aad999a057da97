/*
 * Checks the arithmetic that turns anchors, pivots and offsets into rectangles, first in canvas
 * units and then, through the canvas scale, in screen pixels. The tests change the screen or a
 * RectTransform and read the result straight away without running a frame, so layout has to be
 * worked out on demand from the current values. The origin is the bottom-left corner and y grows
 * upwards. The fixture's screen and its canvas reference are both 1280x720, so a unit is one pixel
 * until a test resizes the screen.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Canvas.h"

namespace kf::ui::test {
namespace {

using RectLayout = UiFixture;

// Compares with a tolerance of a thousandth, since scaled rectangles come out of float
// multiplication.
void expectRect(const Rect& r, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

// `match` weighs the two ratios: 0 takes the width's, 1 the height's.
struct ScaleCase {
    int width, height;
    Canvas::ScaleMode mode;
    float match;
    float expected;
};

TEST_F(RectLayout, CanvasScaleFollowsTheScreenAgainstTheReferenceResolution) {
    // The ratios are taken against 1280x720, so 1920x1080 gives 1.5. An even match of 2 and 1
    // gives 2^0.5 * 1^0.5 = 1.41421, not the average 1.5. The last case ignores the screen and
    // returns constantScale.
    const ScaleCase cases[] = {
        {1280, 720, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, 1.0f},
        {1920, 1080, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, 1.5f},
        {640, 360, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, 0.5f},
        // Twice as wide, as tall: width 2, height 1, their geometric blend at an even match.
        {2560, 720, Canvas::ScaleMode::ScaleWithScreenSize, 0.0f, 2.0f},
        {2560, 720, Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 1.0f},
        {2560, 720, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, 1.41421f},
        {2560, 1440, Canvas::ScaleMode::ConstantPixelSize, 0.5f, 1.25f},
    };
    Canvas& c = *root->get<Canvas>();
    c.constantScale = 1.25f;
    for (const ScaleCase& k : cases) {
        engine.screen().width = k.width;
        engine.screen().height = k.height;
        c.scaleMode = k.mode;
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.scaleFactor(), k.expected, 1e-4f) << k.width << "x" << k.height << " match " << k.match;
    }
}

// A canvas that keeps its whole reference area on screen, with a reference
// of its own for tall screens and the player's interface scale: smaller at
// once, never larger than keeps the area on the screen.
TEST_F(RectLayout, AnExpandingCanvasTakesItsTallReferenceAndTheInterfaceScale) {
    // The scale is the smaller of the two ratios: 800x600 gives min(0.625, 0.833) = 0.625. With
    // the 960x1280 reference, 720x1280 gives min(0.75, 1) = 0.75. The interface scale multiplies
    // that but can't raise it: 0.75 * 0.75 = 0.5625, while 1.5 leaves 0.75 as it was.
    const struct {
        int width, height;
        bool tallReference;
        float interfaceScale;
        float expected;
    } cases[] = {
        {1280, 720, false, 1.0f, 1.0f},    {800, 600, false, 1.0f, 0.625f},   {720, 1280, false, 1.0f, 0.5625f},
        {720, 1280, true, 1.0f, 0.75f},    {1080, 1920, true, 1.0f, 1.125f},  {800, 600, true, 1.0f, 0.625f},
        {1280, 720, false, 0.75f, 0.75f},  {720, 1280, true, 0.75f, 0.5625f}, {1280, 720, false, 1.5f, 1.0f},
        {1920, 1080, false, 1.25f, 1.5f},  {720, 1280, true, 1.5f, 0.75f},
    };
    Canvas& c = *root->get<Canvas>();
    c.screenMatch = Canvas::ScreenMatch::Expand;
    for (const auto& k : cases) {
        engine.screen().width = k.width;
        engine.screen().height = k.height;
        engine.screen().interfaceScale = k.interfaceScale;
        // A zero reference means there is none, and tall screens are then measured against
        // 1280x720 as well.
        c.portraitReference = k.tallReference ? glm::vec2(960.0f, 1280.0f) : glm::vec2(0.0f);
        EXPECT_NEAR(c.scaleFactor(), k.expected, 1e-4f)
            << k.width << "x" << k.height << (k.tallReference ? ", tall reference" : "") << ", scale " << k.interfaceScale;
        const Rect area = c.rootRect();
        // The tall reference counts only when the screen is higher than wide, so 800x600 keeps the
        // wide one even where a tall one is set.
        const glm::vec2 reference = k.tallReference && k.height > k.width ? glm::vec2(960, 1280) : glm::vec2(1280, 720);
        // The area may be larger than the reference on one axis: 800x600 at 0.625 is 1280x960
        // units.
        EXPECT_TRUE(area.size.x >= reference.x - 0.01f && area.size.y >= reference.y - 0.01f) << "the whole area on screen";
    }
}

TEST_F(RectLayout, AnchoredElementKeepsItsCornerAtTwoResolutions) {
    // 10 units in from the top-right corner, 200 by 50.
    Object& panel = ui::panel(*root, "Corner", Placement::at({1, 1}, {-10, -10}, {200, 50}));
    const RectTransform& rt = *panel.get<RectTransform>();
    // From the right edge 1280 - 10 - 200 = 1070, from the top 720 - 10 - 50 = 660.
    expectRect(rt.rect(), {1070, 660}, {200, 50});
    expectRect(rt.screenRect(), {1070, 660}, {200, 50});

    engine.screen().width = 1920;
    engine.screen().height = 1080;
    // The canvas is still 1280x720 units; in pixels everything is 1.5 times larger.
    expectRect(rt.rect(), {1070, 660}, {200, 50});
    expectRect(rt.screenRect(), {1605, 990}, {300, 75});
    EXPECT_NEAR(rt.position().x, 1905.0f, 1e-3f);  // the pivot: the top-right corner, 15 pixels in
    EXPECT_NEAR(rt.position().y, 1065.0f, 1e-3f);
}

TEST_F(RectLayout, StretchedParentPlacesItsChildren) {
    Object& frame = ui::element(*root, "Frame", Placement::fill(20));
    // The braces give the lower anchor, upper anchor, pivot, offset and size. This one hangs from
    // the middle of the parent's bottom edge: x = 20 + 620 - 50 = 590, y = 20 + 10 = 30.
    Object& bar = ui::element(frame, "Bar", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {100, 40}});
    Object& strip = ui::element(frame, "Strip", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 30}});
    expectRect(frame.get<RectTransform>()->rect(), {20, 20}, {1240, 680});
    expectRect(bar.get<RectTransform>()->rect(), {590, 30}, {100, 40});
    // Anchors spread across the parent's width, 20 narrower each side, 30 tall at its top.
    expectRect(strip.get<RectTransform>()->rect(), {40, 670}, {1200, 30});
}

TEST_F(RectLayout, StretchKeepsEvenInsetsWhateverThePivot) {
    Object& o = ui::element(*root, "Sheet", Placement::centered({10, 10}));
    RectTransform& rt = *o.get<RectTransform>();
    // With the pivot at the top-left corner, a stretch that only shrank the size by 30 and left
    // the offset at zero would put the sheet at (0, 30); the offset has to make up for the pivot.
    rt.pivot = {0.0f, 1.0f};
    rt.stretch(15);
    expectRect(rt.rect(), {15, 15}, {1250, 690});
}

TEST_F(RectLayout, SetPositionMovesThePivotToAScreenPoint) {
    engine.screen().width = 1920;
    engine.screen().height = 1080;
    Object& o = ui::element(*root, "Drag", Placement::at({0, 0}, {0, 0}, {100, 100}));
    RectTransform& rt = *o.get<RectTransform>();
    // Given in pixels but stored in units: 960 / 1.5 = 640.
    rt.setPosition({960, 540});
    EXPECT_NEAR(rt.position().x, 960.0f, 1e-3f);
    EXPECT_NEAR(rt.position().y, 540.0f, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition.x, 640.0f, 1e-3f);  // canvas units at a scale of 1.5
}

TEST_F(RectLayout, SetSizeAccountsForStretchedAnchors) {
    Object& o = ui::element(*root, "Row", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 20}});
    RectTransform& rt = *o.get<RectTransform>();
    // With anchors across the full width the stored size is a difference, here 1000 - 1280 = -280.
    // Centred on the row, the rectangle starts at x = 640 - 500 = 140 and y = 360 - 25 = 335.
    rt.setSize({1000, 50});
    expectRect(rt.rect(), {140, 335}, {1000, 50});
}

TEST_F(RectLayout, WorldCanvasIsLaidOutAroundItsPivotInWorldUnits) {
    Object& unit = engine.scene().create("Unit");
    Canvas& board = ui::worldCanvas(unit, "Health", {2.0f, 0.5f});
    Object& bar = ui::element(board.object(), "Bar", Placement::fill(0.1f));
    EXPECT_TRUE(board.worldSpace());
    EXPECT_FLOAT_EQ(board.scaleFactor(), 1.0f);
    // The board spans -1 to 1 and -0.25 to 0.25 around its pivot, and the inset of 0.1 comes off
    // each side.
    expectRect(bar.get<RectTransform>()->rect(), {-0.9f, -0.15f}, {1.8f, 0.3f});
}

TEST_F(RectLayout, NestedCanvasTakesItsRootsScaleAndPlace) {
    engine.screen().width = 2560;
    engine.screen().height = 1440;
    Object& inner = ui::element(*root, "Popup", Placement::centered({200, 100}));
    Canvas& nested = inner.add<Canvas>();
    // Lets the nested canvas use its own sort order; its scale still comes from the root.
    nested.overrideSorting = true;
    nested.sortOrder = 7;
    Object& child = ui::element(inner, "Body", Placement::fill());
    EXPECT_FALSE(nested.isRoot());
    EXPECT_FLOAT_EQ(nested.scaleFactor(), 2.0f);
    EXPECT_EQ(nested.effectiveSortOrder(), 7);
    // The root's scale of 2 is applied once: 200x100 units become 400x200 pixels around the centre
    // (1280, 720).
    expectRect(child.get<RectTransform>()->screenRect(), {1080, 620}, {400, 200});
}

}  // namespace
}  // namespace kf::ui::test
