// The small scene behaviours: aspect-ratio placement, the paged instructions,
// spinning, self-destruct timers, texture scrolling and dragging.
#include <functional>
#include <gtest/gtest.h>

#include "frontend/behaviours/DESTROY.h"
#include "frontend/behaviours/DeleteParticles.h"
#include "frontend/behaviours/ScrollingUVs.h"
#include "frontend/behaviours/SimpleRotation.h"
#include "frontend/behaviours/dragUI.h"
#include "frontend/behaviours/fixButtonPositionOnAllResolutions.h"
#include "frontend/behaviours/stone.h"
#include "frontend/menus/SplashScreen1.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Builder.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace keepfall::test {
namespace {

// Puts each small component into an otherwise empty scene and compares its effect with worked
// numbers: a shifted position, an angle, a texture offset, a vanished object or the time scale.
// The fixture registers and loads that scene; a test then creates objects, adds the component,
// fills in its fields and only afterwards steps the first frame. The placement formula is also
// called directly without an engine, and page turns and drags go straight to their handlers
// instead of through input.
class BehavioursTest : public kf::test::EngineFixture {
protected:
    BehavioursTest() {
        addScene("empty", [](kf::Engine&) {});
        load("empty");
    }
};

struct ScreenCase {
    int width, height;
    float expectedShift;  // for a button at local x = 2; NaN: the scene value stays
};

class ButtonPlacementTest : public BehavioursTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ButtonPlacementTest, ShiftsByTheScreensAspectRatio) {
    const ScreenCase& c = GetParam();
    // The size must be in place before the first frame, by which time the shift has been worked
    // out and applied.
    engine.screen().width = c.width;
    engine.screen().height = c.height;
    kf::Object& button = scene().create("Button");
    button.transform().setLocalPosition({2.0f, 1.0f, 3.0f});
    auto& fix = button.add<fixButtonPositionOnAllResolutions>();
    fix.positionFix = 0.25f;  // the scene's value
    frames(1);
    // NaN marks a ratio without a shift of its own. The scene's 0.25 then stays and is still
    // added, so the button ends at x = 2.25, while 1920x1080 gives 2.366.
    const float expected = std::isnan(c.expectedShift) ? 0.25f : c.expectedShift;
    EXPECT_NEAR(fix.positionFix, expected, 2e-3f);
    EXPECT_NEAR(button.transform().localPosition().x, 2.0f + expected, 2e-3f);
    EXPECT_EQ(button.transform().localPosition().y, 1.0f);
    // Keeps the x from before the shift, not the moved one.
    EXPECT_EQ(fix.initialPosition, 2.0f);
}

// The ratios are about 1.778, 1.6, 1.5, 1.333, 1.667 and 2.0. The shift is 0 at 1.667, positive at
// 1.778 and increasingly negative as the screen gets squarer.
INSTANTIATE_TEST_SUITE_P(SixScreens, ButtonPlacementTest,
                         ::testing::Values(ScreenCase{1920, 1080, 0.366f}, ScreenCase{1280, 800, -0.21f},
                                           ScreenCase{960, 640, -0.51f}, ScreenCase{1024, 768, -1.751f},
                                           ScreenCase{800, 480, 0.0f}, ScreenCase{2160, 1080, NAN}));

TEST(ButtonPlacement, LeftHandButtonsMoveTheOtherWayAndZeroCountsAsRight) {
    // The arguments are the ratio, the button's x and the value to keep when no ratio fits. At 1.5
    // a button at x = -2 gets +0.51, the mirror of the -0.51 for one at x = 0.
    EXPECT_NEAR(fixButtonPositionOnAllResolutions::shiftFor(1.5f, -2.0f, 9.0f), 0.51f, 1e-4f);
    // 1.75 is none of the six screens above, yet its shift lies between those of 1.667 (0) and
    // 1.778 (0.366), here with the sign turned for the left side.
    EXPECT_NEAR(fixButtonPositionOnAllResolutions::shiftFor(1.75f, -2.0f, 9.0f), -0.272f, 1e-4f);
    EXPECT_NEAR(fixButtonPositionOnAllResolutions::shiftFor(1.5f, 0.0f, 9.0f), -0.51f, 1e-4f);
    // No shift applies at a ratio of 1.2, so the third argument comes back unchanged.
    EXPECT_EQ(fixButtonPositionOnAllResolutions::shiftFor(1.2f, 0.0f, 9.0f), 9.0f);
}

TEST_F(BehavioursTest, InstructionPagesHoldTheGameUntilTheSixthIsDismissed) {
    kf::Object& holder = scene().create("Instructions");
    auto& pages = holder.add<DESTROY>();
    // The pages are six separate fields; pointers to them let the loop below fill them in order,
    // before the first frame shows page one.
    kf::ObjectRef* refs[] = {&pages.image, &pages.image2, &pages.image3, &pages.image4, &pages.image5, &pages.image6};
    std::vector<kf::Object*> page;
    for (int i = 0; i < 6; ++i) {
        page.push_back(&scene().create("Page " + std::to_string(i + 1)));
        *refs[i] = page.back();
    }
    frames(1);
    // One digit per page in order, 1 for shown, so a single comparison also catches two pages
    // showing at once.
    auto shown = [&] {
        std::string s;
        for (kf::Object* p : page) s += p->activeSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "100000");
    EXPECT_EQ(engine.timeScale(), 0.0f);
    // Each handler hides its own page and shows the next: the second turns 010000 into 001000.
    const std::vector<std::pair<std::function<void()>, std::string>> turns = {
        {[&] { pages.DestroyObject(); }, "010000"},  {[&] { pages.DestroyObject2(); }, "001000"},
        {[&] { pages.DestroyObject3(); }, "000100"}, {[&] { pages.DestroyObject4(); }, "000010"},
        {[&] { pages.DestroyObject5(); }, "000001"}};
    for (const auto& [turn, after] : turns) {
        engine.setTimeScale(1.0f);  // a page turned while the game ran stops it again
        turn();
        EXPECT_EQ(shown(), after);
        EXPECT_EQ(engine.timeScale(), 0.0f);
    }
    // The last page has no successor, so dismissing it is the one turn that lets time run again.
    pages.DestroyObject6();
    EXPECT_EQ(shown(), "000000");
    EXPECT_EQ(engine.timeScale(), 1.0f);
    pages.DestroyObject();  // the sequence is over for this scene
    // A repeat of the first handler must neither bring up page two nor stop the game again.
    EXPECT_EQ(shown(), "000000");
    EXPECT_EQ(engine.timeScale(), 1.0f);
}

TEST_F(BehavioursTest, SelfDestructTimersCountFromTheirStart) {
    kf::Object& spark = scene().create("Spark");
    spark.add<DeleteParticles>().lifetime = 0.3f;
    kf::Object& rock = scene().create("Rock");
    rock.add<stone>();
    // These references turn false once their object is destroyed, so they can still be asked
    // afterwards, when the plain C++ references above would dangle.
    const kf::ObjectRef sparkRef = &spark, rockRef = &rock;
    // Just short of the spark's 0.3 seconds; the next 0.06 make 0.34 and pass it. The rock
    // outlives that, but is gone by 0.84.
    simulate(0.28);
    EXPECT_TRUE(sparkRef);
    simulate(0.06);
    EXPECT_FALSE(sparkRef);
    EXPECT_TRUE(rockRef);
    simulate(0.5);
    EXPECT_FALSE(rockRef);
}

TEST_F(BehavioursTest, RotationAndSpinnerTurnTheirWay) {
    kf::Object& wheel = scene().create("Wheel");
    wheel.add<SimpleRotation>().speed = -90.0f;
    kf::Object& bar = scene().create("Bar");
    scene().create("Spinner").add<SplashScreen1>().loadingspinner = &bar;
    frames(1);
    // Measured after the first frame, so only the half second that follows counts: 90 degrees a
    // second for 0.5 seconds is 45.
    const float from = wheel.transform().localEulerAngles().y;
    simulate(0.5);
    EXPECT_NEAR(wheel.transform().localEulerAngles().y - from, 45.0f, 1e-2f);  // -speed: a negative speed turns up
    // 5 degrees every frame it ran, whatever the frame's length.
    EXPECT_NEAR(bar.transform().localEulerAngles().z, std::fmod(5.0f * float(engine.clock().frameCount), 360.0f), 1e-2f);
}

TEST_F(BehavioursTest, ScrollingUVsMoveAWholeTextureWidthASecondAndTheBumpWithIt) {
    kf::Object& water = scene().create("Water");
    auto& mesh = water.add<kf::MeshRenderer>();
    water.add<ScrollingUVs>();
    simulate(0.5);
    EXPECT_NEAR(mesh.material().textureOffset().x, 0.5f, 1e-4f);
    EXPECT_NEAR(mesh.material().textureOffset(kf::Material::kBumpMap).x, 0.5f, 1e-4f);
    // Hiding the mesh stops the writes to its material but not the component's own count, which
    // reaches 1.0 after the second half second.
    mesh.setEnabled(false);
    simulate(0.5);
    EXPECT_NEAR(mesh.material().textureOffset().x, 0.5f, 1e-4f);  // kept while hidden...
    EXPECT_NEAR(water.get<ScrollingUVs>()->uvOffset.x, 1.0f, 1e-4f);  // ...though the offset grows
}

TEST_F(BehavioursTest, DraggingMovesTheChosenElementByThePointersMovement) {
    kf::Object& canvas = kf::ui::canvas(scene(), "Canvas");
    kf::Object& window = kf::ui::element(canvas, "Window", kf::ui::Placement::centered({300, 200}));
    kf::Object& handle = kf::ui::element(window, "Title bar", kf::ui::Placement::at({0.5f, 1}, {0, -10}, {300, 20}));
    auto& drag = handle.add<dragUI>();
    // The handle is a child of the window, so this choice moves the window, whose position is
    // compared below.
    drag.dragObject = dragUI::DragObject::parentObject;
    frames(1);
    const glm::vec2 before = window.get<kf::ui::RectTransform>()->position();
    kf::ui::PointerEventData e;
    e.delta = {30, -12};
    // Called directly with a handmade event that sets only the movement; the window must move by
    // exactly that amount, with no scaling.
    drag.onDrag(e);
    EXPECT_EQ(window.get<kf::ui::RectTransform>()->position(), before + glm::vec2(30, -12));
}

}  // namespace
}  // namespace keepfall::test
