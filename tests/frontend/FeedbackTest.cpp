// What the interface tells a player: hover and press states, the marks of the
// current page, tab and won levels, slider values, the loading line, the
// shop's locks, the empty tank row, the end panels' figures, the bomb's ring
// and the frame display.
#include <gtest/gtest.h>

#include "battle/Castle.h"
#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "frontend/FrameStats.h"
#include "frontend/menus/TileHover.h"
#include "frontend/nowLoading.h"
#include "platform/core/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressLift.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/frontend/FrontEndFixture.h"

namespace keepfall::test {
namespace {

// The helpers here find their object by name on each call, so they go on working after a test
// loads another scene. Pointers the tests keep for themselves must be fetched again after a load.
class FeedbackTest : public GameTest {
protected:
    // A missing object counts as hidden, and so does one that is switched on under a parent that
    // is off.
    bool shown(const std::string& name) {
        const kf::Object* o = find(name);
        return o && o->activeInHierarchy();
    }
    // Needs an existing object that carries a Text, as neither pointer is checked.
    std::string text(const std::string& name) { return find(name)->get<kf::ui::Text>()->text; }
    // Queued input is taken up by a frame, so one is run here. What a test reads next is the state
    // after the first frame under the pointer.
    void pointAt(glm::vec2 p) {
        input.next(kf::ScriptedInput::mouseMove(p));
        frames(1);
    }
    // The two seconds let the start panel go before anything beneath it is clicked. They also
    // count towards the battle's time.
    void startBattle() {
        load("scene1");
        frames(2);
        click("Start");
        simulate(2.0);
    }
};

TEST_F(FeedbackTest, ButtonsAndMenuTilesShowWhereThePointerIs) {
    load("scene1");
    frames(2);
    auto* start = find("Start")->get<kf::ui::Button>();
    pointAt(screenPoint("Start"));
    EXPECT_EQ(start->state(), kf::ui::Selectable::State::Highlighted);
    EXPECT_NE(start->colors.highlighted, start->colors.normal);
    // The button rises under the pointer, easing up over a few frames, and sinks as it is pressed.
    const auto& lift = *find("Start")->get<kf::ui::PressLift>();
    // Only one frame has passed since the pointer arrived, so the offset must lie strictly between
    // rest and full lift.
    const float rising = lift.offset().y;
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, lift.hoverLift);
    frames(20);
    // Twenty frames are 0.4 s. The exact comparison asks that the easing ends on its goal and
    // doesn't merely come near it.
    EXPECT_EQ(lift.offset().y, lift.hoverLift);
    input.next(kf::ScriptedInput::mouseDown(screenPoint("Start")));
    frames(1);
    EXPECT_EQ(start->state(), kf::ui::Selectable::State::Pressed);
    // Unlike the rise, the press has its full offset after a single frame.
    EXPECT_EQ(lift.offset(), lift.pressed);
    EXPECT_LT(lift.offset().y, 0.0f);

    load("levelselect");
    frames(2);
    kf::MeshRenderer* tile = find("Page2")->get<kf::MeshRenderer>();
    // A copy of the colour, taken before the pointer arrives: the measure for both the brightening
    // and the return.
    const glm::vec4 before = tile->material().colour;
    pointAt(screenPoint("Page2"));
    const TileHover& hover = *find("Page2")->get<TileHover>();
    EXPECT_TRUE(hover.lit());
    EXPECT_GT(hover.glow(), 0.0f);
    EXPECT_LT(hover.glow(), 1.0f) << "the light eases on";
    // The channels are summed, so the light may have a tint as long as the tile is brighter as a
    // whole.
    EXPECT_GT(tile->material().colour.r + tile->material().colour.g + tile->material().colour.b,
              before.r + before.g + before.b);
    frames(20);
    EXPECT_EQ(hover.glow(), 1.0f);
    // A point by the window's corner, off the tile. After the light has eased away the colour must
    // be exactly the old one, with nothing of the glow left in it.
    pointAt({2.0f, 2.0f});
    frames(20);
    EXPECT_EQ(tile->material().colour, before);
}

// Each screen opens out of black over a quarter of a second, and the cover
// never takes a press meant for what it covers.
TEST_F(FeedbackTest, EveryScreenFadesInFromBlack) {
    for (const char* scene : {"menu", "levelselect", "scene1"}) {
        SCOPED_TRACE(scene);
        load(scene);
        // One frame is 0.02 s of the quarter second, so the cover is still nearly opaque. The
        // bound of 0.7 leaves room for the shape of the fade.
        frames(1);
        kf::Object* fade = find("Screen fade");
        ASSERT_NE(fade, nullptr);
        kf::Object* cover = fade->findChild("Cover");
        ASSERT_NE(cover, nullptr);
        const float first = cover->get<kf::ui::Image>()->colour.a;
        EXPECT_GT(first, 0.7f);
        // This flag being off is what lets a press through to the buttons under the cover.
        EXPECT_FALSE(cover->get<kf::ui::Image>()->raycastTarget);
        frames(5);
        EXPECT_LT(cover->get<kf::ui::Image>()->colour.a, first);
        frames(10);  // 0.32 s in
        // The fade is looked up again by name, since `fade` and `cover` must not be used once the
        // object has gone.
        EXPECT_EQ(find("Screen fade"), nullptr);
    }
}

TEST_F(FeedbackTest, LevelSelectMarksTheCurrentPageAndTheWonLevels) {
    // The wins are stored before the scene loads. Level 2 is left out as the counterexample
    // between two won levels.
    store->setInt("SavedLevel1", 1);
    store->setInt("SavedLevel3", 1);
    load("levelselect");
    frames(2);
    // Level N's button and its mark share a holder.
    const auto wonShown = [&](int level) {
        // Level numbers are padded to two digits: 1 gives "MenuButton_01 holder", 12 gives
        // "MenuButton_12 holder".
        const kf::Object* holder = find("MenuButton_" + std::string(level < 10 ? "0" : "") + std::to_string(level) + " holder");
        // activeSelf reads the mark's own switch, whatever the state of the objects above it.
        return holder->findChild("Won mark")->activeSelf();
    };
    EXPECT_TRUE(wonShown(1));
    EXPECT_FALSE(wonShown(2));
    EXPECT_TRUE(wonShown(3));
    const auto pageMarked = [&](int page) {
        return find("Page" + std::to_string(page) + " holder")->findChild("Current page mark")->activeSelf();
    };
    EXPECT_TRUE(pageMarked(1));
    EXPECT_FALSE(pageMarked(2));
    click("Page2");
    frames(1);
    // Both pages are checked again, because the mark has to leave the old page as well as appear
    // on the new one.
    EXPECT_FALSE(pageMarked(1));
    EXPECT_TRUE(pageMarked(2));
}

TEST_F(FeedbackTest, TheSettingsMarkTheirOpenTabAndShowEachSlidersValue) {
    load("scene1");
    frames(2);
    click("StartSettingsButton");
    frames(1);
    EXPECT_TRUE(find("GeneralTab")->findChild("Tab mark")->activeSelf());
    EXPECT_FALSE(find("CameraTab")->findChild("Tab mark")->activeSelf());
    click("CameraTab");
    frames(1);
    EXPECT_FALSE(find("GeneralTab")->findChild("Tab mark")->activeSelf());
    EXPECT_TRUE(find("CameraTab")->findChild("Tab mark")->activeSelf());
    // The value is set on the slider itself, without a drag; the frame after it gives the label
    // time to follow.
    find("Camera move speed slider")->get<kf::ui::Slider>()->setValue(42.0f);
    frames(1);
    EXPECT_EQ(text("Camera move speed slider value"), "42");
    find("Camera sensitivity slider")->get<kf::ui::Slider>()->setValue(2.5f);
    frames(1);
    // Two decimals here but none for the move speed: the number's format differs from slider to
    // slider.
    EXPECT_EQ(text("Camera sensitivity slider value"), "2.50");
}

TEST_F(FeedbackTest, ALoadingLineShowsWhileTheNextSceneLoads) {
    load("levelselect");
    frames(2);
    EXPECT_FALSE(shown("Loading text"));
    click("MenuButton_01");
    // Together with the two frames of the click this is still too early for the next scene, so the
    // line can be seen.
    frames(2);
    EXPECT_TRUE(shown("Loading text"));
    // rfind from position 0 can match only at the very start, so this asks what the text begins
    // with and leaves the rest of it open.
    EXPECT_EQ(text("Loading text").rfind("Loading", 0), 0u);
    ASSERT_TRUE(runUntilScene("scene1", 2.0));
}

TEST_F(FeedbackTest, TheShopTellsLockedTypesApartAndSaysWhatALockedOneNeeds) {
    // 25 gems lie between the two prices used below: enough for 20, too few for 30.
    store->setInt("gems", 25);
    load("scene1");
    frames(2);
    click("Units button");
    frames(1);
    kf::Object* entries = find("Entries");
    EXPECT_FALSE(entries->findChild("0")->findChild("Lock")->activeSelf());  // free types carry no padlock
    EXPECT_TRUE(entries->findChild("3")->findChild("Lock")->activeSelf());
    click("3");  // the axeman: 30 gems
    EXPECT_EQ(text("Locked hint"), "Needs 30 gems, you have 25.\nWin battles to earn more.");
    click("2");  // the spearman: 20 gems, affordable
    // Choosing a type that can be afforded must also clear the hint left by the one before.
    EXPECT_EQ(text("Locked hint"), "");
    click("Unlock button");
    // The entry's padlock goes within the two frames of the click, with no reload of the scene.
    EXPECT_FALSE(entries->findChild("2")->findChild("Lock")->activeSelf());
}

TEST_F(FeedbackTest, AnEmptyTankRowSaysWhereTanksComeFrom) {
    for (bool tankBought : {false, true}) {
        SCOPED_TRACE(tankBought ? "a tank bought" : "no tank");
        // The store outlives the scene, so the flag is written in both rounds and before the
        // battle loads.
        store->setInt("unit11", tankBought ? 1 : 0);
        startBattle();
        click("Show/hide units");
        EXPECT_TRUE(shown("Character buttons2"));
        frames(1);
        // The hint and a bought tank exclude each other: exactly one of the two holds in each
        // round.
        EXPECT_EQ(shown("No tanks hint"), !tankBought);
    }
}

TEST_F(FeedbackTest, TheEndPanelsShowTheBattlesTimeAndKills) {
    startBattle();
    simulate(63.0);
    // Emptying every part with the castle's tag ends the battle at a known moment, without waiting
    // for enemies to do it.
    for (kf::Object* part : engine->scene().findWithTag("Player Castle")) part->get<Castle>()->lives = 0.0f;
    frames(2);
    ASSERT_TRUE(shown("Game over panel"));
    // The fraction is cut off, not rounded: 65.9 s count as 65 and are shown as "1:05", with the
    // seconds padded to two digits.
    const int seconds = int(engine->scene().find("Manager")->get<Manager>()->time);
    const std::string secs = std::to_string(seconds % 60);
    EXPECT_EQ(text("Battle result"), "Time " + std::to_string(seconds / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs +
                                         "     Kills " + std::to_string(Manager::enemiesKilled(*engine)));
    // The 2 s of the start and the 63 s above make about 65. Being past a minute, the time tests
    // the split into minutes and the padding too.
    EXPECT_GE(seconds, 64);
}

TEST_F(FeedbackTest, TheArmedBombShowsItsRingOnTheGroundUnderThePointer) {
    startBattle();
    simulate(40.0);  // a full charge
    click("Bomb button");
    // A round trip: this point is projected to a pixel, the pointer goes there, and the ring must
    // come back to the same place on the ground within half a unit.
    const glm::vec3 ground{10.0f, 0.0f, 5.0f};
    const kf::Camera* camera = kf::Camera::main(engine->scene());
    pointAt(glm::vec2(camera->worldToScreenPoint(ground)));
    ASSERT_TRUE(shown("Bomb ring"));
    const glm::vec3 ring = find("Bomb ring")->transform().position();
    EXPECT_NEAR(ring.x, ground.x, 0.5f);
    EXPECT_NEAR(ring.z, ground.z, 0.5f);
    EXPECT_LT(ring.y, 0.5f);
}

TEST_F(FeedbackTest, F3ShowsTheFrameDisplay) {
    startBattle();
    // The overlay must be empty before the key is pressed, so that the display is known to come
    // from F3.
    EXPECT_TRUE(engine->overlay().boxes().empty());
    pressKey(kf::Key::F3);
    auto* stats = engine->scene().findObjectOfType<FrameStats>();
    ASSERT_TRUE(stats->shown);
    // One more frame with the display on, so that there are figures to read.
    frames(1);
    const std::string shownText = stats->text();
    EXPECT_NE(shownText.find("50 fps"), std::string::npos) << shownText;  // the fixture's 50 Hz frames
    EXPECT_NE(shownText.find("20.0 ms"), std::string::npos) << shownText;
    EXPECT_NE(shownText.find(" units"), std::string::npos);
    // pressKey sends a down and an up, and the display must change once for the pair.
    pressKey(kf::Key::F3);
    EXPECT_FALSE(stats->shown);
}

}  // namespace
}  // namespace keepfall::test
