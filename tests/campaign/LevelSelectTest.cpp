// Level select through its real scene: taps become camera rays onto the flat
// buttons, lock covers catch the taps of locked levels, pages switch, and the
// chosen level is stored before the battle loads.
#include <memory>
#include <optional>
#include <string>

#include "campaign/MenuLevelLock.h"
#include "campaign/levelselectmanager.h"
#include "content/campaign/LevelSelectScene.h"
#include "frontend/ads/ReklamScript.h"
#include "frontend/ads/ScriptedAdvertising.h"
#include "frontend/nowLoading.h"
#include "platform/core/Camera.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/EngineFixture.h"

namespace keepfall {
namespace {

using Ad = ScriptedAdvertising::AdEvent::Kind;

// Tests that need progress write the SavedLevel flags before open(), so the scene starts with them
// in place. A frame here is 0.02 seconds, which makes a half-second wait about 25 frames, and a
// tap uses up two of those.
class LevelSelectTest : public kf::test::EngineFixture {
protected:
    LevelSelectTest() {
        engine.provide<kf::KeyValueStore>(store);
        engine.addSystem(std::make_shared<kf::PhysicsWorld>());
        addScene("levelselect", buildLevelSelect);
        for (const char* name : {"scene1", "menu", "Start Menu"}) addScene(name, [](kf::Engine&) {});
    }

    void open() {
        load("levelselect");
        frames(1);
        // The baseline is taken after the scene is up, so loads() leaves out the load made by
        // open() itself and counts only what the test's input causes.
        loadsBefore = engine.scenesLoaded();
    }

    // A click (press and release) on the object's centre as the main camera sees it.
    void tap(const std::string& name) {
        kf::Object* target = scene().find(name);
        // A failed ASSERT returns from tap() alone. The calling test carries on without the click,
        // so later failures in it may only follow from this one.
        ASSERT_NE(target, nullptr) << name;
        tapAt(kf::Camera::main(scene())->worldToScreenPoint(target->transform().position()));
    }
    // Press and release go into separate frames, since each scripted input is queued for the next
    // frame. Tests that count frames up to a load have to include these two.
    void tapAt(glm::vec3 screen) {
        const glm::vec2 p{screen.x, screen.y};
        input.next(kf::ScriptedInput::mouseDown(p));
        frames(1);
        input.next(kf::ScriptedInput::mouseUp(p));
        frames(1);
    }
    // A missing cover counts as not covered, so the expectation fails for a level that should be
    // locked but has no cover object.
    bool covered(int level) {
        kf::Object* cover = lockCover(level);
        return cover && cover->activeSelf();
    }
    kf::Object* lockCover(int level) { return scene().findObjectOfType<MenuLevelLock>()->cover(level).get(); }
    glm::vec3 scaleOf(const std::string& name) { return scene().find(name)->transform().localScale(); }
    std::uint64_t loads() const { return engine.scenesLoaded() - loadsBefore; }

    // The initialiser runs before the constructor body, which hands this same store to the engine.
    // It outlives scene loads, so progress carries over from one open() to the next.
    std::shared_ptr<kf::MemoryStore> store = std::make_shared<kf::MemoryStore>();
    std::uint64_t loadsBefore = 0;
};

TEST_F(LevelSelectTest, EachCoverOpensWithTheLevelBeforeIt) {
    struct Case {
        const char* name;
        std::vector<int> won;
        std::vector<int> open;  // every other level from 2 on stays covered
    };
    // A win opens just the following level: with only level 5 won, level 6 is open while 5 itself
    // stays covered. Level 75 is the last one checked, so winning it uncovers nothing.
    const std::vector<Case> cases = {
        {"fresh store", {}, {}},
        {"levels 1 to 9 won", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"only level 5 won", {5}, {6}},
        {"level 75 won", {75}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared by the cases, so flags of the previous case must go before the new
        // ones are written, and open() then rebuilds the scene from them.
        store->deleteAll();
        for (int level : c.won) store->setInt("SavedLevel" + std::to_string(level), 1);
        open();
        for (int level = 2; level <= 75; ++level) {
            const bool opened = std::find(c.open.begin(), c.open.end(), level) != c.open.end();
            EXPECT_EQ(covered(level), !opened) << "level " << level;
        }
    }
}

TEST_F(LevelSelectTest, ATapOnAnOpenLevelStoresItAndLoadsTheBattleHalfASecondLater) {
    open();
    tap(levelselectmanager::buttonName(1));
    EXPECT_EQ(store->getString("CurrentLevel"), "1");
    EXPECT_EQ(store->getInt("CurrentLevell"), 1);
    EXPECT_EQ(scaleOf("MenuButton_01"), levelselectmanager::kLevelPressedScale);
    EXPECT_TRUE(nowLoading::canFade(engine));
    // With the two frames of the tap this makes 25, and the scene must still be level select; by
    // frame 27 the battle must have loaded.
    frames(23);
    EXPECT_EQ(engine.activeSceneName(), "levelselect");
    frames(2);
    EXPECT_EQ(engine.activeSceneName(), "scene1");
    EXPECT_EQ(loads(), 1u);
}

TEST_F(LevelSelectTest, ATapOnALockedLevelHitsItsCoverAndDoesNothing) {
    store->setInt("SavedLevel1", 1);
    open();
    tap(levelselectmanager::buttonName(3));  // level 3 waits for level 2
    // Forty frames are 0.8 seconds, well past the half-second wait, so a load wrongly started by
    // the tap would have shown by now.
    frames(40);
    EXPECT_EQ(store->getString("CurrentLevel"), "");
    EXPECT_EQ(engine.activeSceneName(), "levelselect");
    EXPECT_EQ(scaleOf("MenuButton_03"), glm::vec3(4.2f, 0.001f, 2.0f));
    tap(levelselectmanager::buttonName(2));
    EXPECT_EQ(store->getString("CurrentLevel"), "2");
}

TEST_F(LevelSelectTest, TwoLevelTapsWithinHalfASecondPlayTheLevelWrittenLast) {
    for (int level = 1; level <= 9; ++level) store->setInt("SavedLevel" + std::to_string(level), 1);
    open();
    tap(levelselectmanager::buttonName(3));
    // The second tap begins ten frames after the first, inside its wait. The 30 frames that follow
    // outlast both waits, so a second load would be counted if it came.
    frames(8);
    tap(levelselectmanager::buttonName(7));
    EXPECT_EQ(store->getString("CurrentLevel"), "7");
    frames(30);
    EXPECT_EQ(engine.activeSceneName(), "scene1");
    EXPECT_EQ(loads(), 1u);  // the first wait ends the scene; the second load never comes
    EXPECT_EQ(store->getString("CurrentLevel"), "7");
    EXPECT_EQ(store->getInt("CurrentLevell"), 7);
}

TEST_F(LevelSelectTest, PageButtonsShowTheirPageAndSwellForHalfASecond) {
    // Level 28 needs level 27 won, and it sits on the second page, so its tap at the end also
    // proves that the switched page takes input.
    for (int level = 1; level <= 30; ++level) store->setInt("SavedLevel" + std::to_string(level), 1);
    open();
    auto& select = *scene().findObjectOfType<levelselectmanager>();
    EXPECT_TRUE(select.Buttons1->activeSelf());
    EXPECT_FALSE(select.Buttons2->activeSelf());
    tap("Page2");
    EXPECT_FALSE(select.Buttons1->activeSelf());
    EXPECT_TRUE(select.Buttons2->activeSelf());
    EXPECT_FALSE(select.Buttons3->activeSelf());
    EXPECT_EQ(scaleOf("Page2"), levelselectmanager::kPagePressedScale);
    frames(25);
    EXPECT_EQ(scaleOf("Page2"), levelselectmanager::kPageScale);
    tap(levelselectmanager::buttonName(28));
    EXPECT_EQ(store->getString("CurrentLevel"), "28");
}

TEST_F(LevelSelectTest, EveryLevelButtonIsReachableThroughThePages) {
    for (int level = 1; level <= 75; ++level) store->setInt("SavedLevel" + std::to_string(level), 1);
    open();
    for (int level = 1; level <= 75; ++level) {
        // Integer division gives 25 levels a page: level 25 yields page 1, level 26 page 2 and
        // level 75 page 3.
        tap("Page" + std::to_string((level - 1) / 25 + 1));
        tap(levelselectmanager::buttonName(level));
        ASSERT_EQ(store->getString("CurrentLevel"), std::to_string(level));
        ASSERT_EQ(store->getInt("CurrentLevell"), level);
        // Each pass takes four frames of taps, so without reopening the first wait would run out
        // after a few levels and end the scene in the middle of the loop.
        open();  // back before the battle loads
    }
}

TEST_F(LevelSelectTest, TapsOnEmptySpaceOrBetweenButtonsChangeNothing) {
    open();
    tapAt({5.0f, 5.0f, 0.0f});  // the corner of the screen: the ground, no collider
    kf::Camera* camera = kf::Camera::main(scene());
    const glm::vec3 a = scene().find("MenuButton_01")->transform().position();
    const glm::vec3 b = scene().find("MenuButton_02")->transform().position();
    // The midpoint of two neighbouring button centres falls in the gap between them, so this
    // checks that the colliders do not reach into it.
    tapAt(camera->worldToScreenPoint((a + b) * 0.5f));
    frames(40);
    EXPECT_EQ(engine.activeSceneName(), "levelselect");
    EXPECT_FALSE(store->hasKey("CurrentLevel"));
    EXPECT_TRUE(scene().find("Buttons1")->activeSelf());
}

TEST_F(LevelSelectTest, TheDuelButtonLeadsToTheDuelMenu) {
    open();
    tap("multiplayer");
    frames(25);
    EXPECT_EQ(engine.activeSceneName(), "Start Menu");
}

TEST_F(LevelSelectTest, HoldingTheBackKeyReturnsToTheMainMenuOnce) {
    open();
    input.next(kf::ScriptedInput::keyDown(kf::Key::Escape));
    // The wait is not restarted by the repeats: the return begun in the first frame completes on
    // frame 26, and its load discards the others, which leaves one load.
    frames(25);  // held from the first: each frame starts another return
    EXPECT_EQ(engine.activeSceneName(), "levelselect");
    frames(1);
    EXPECT_EQ(engine.activeSceneName(), "menu");
    EXPECT_EQ(loads(), 1u);
}

TEST_F(LevelSelectTest, ChoosingALevelHidesTheBannerAndAsksForAFullScreenAdBeforeTheBattle) {
    auto& ads = ScriptedAdvertising::install(engine, {.videoReady = true});
    // The ad script is created in a scene of its own, loaded before level select, and the banner
    // is requested there so that there is one to hide later.
    addScene("splash", [](kf::Engine& e) { e.scene().create("Ads").add<ReklamScript>(); });
    load("splash");
    frames(5);
    ReklamScript::BannerGoster(engine);
    open();
    tap(levelselectmanager::buttonName(1));
    // Both counts are still zero right after the tap and one after the wait, so the ad calls
    // belong to the moment the battle loads, not to the tap.
    EXPECT_EQ(ads.count(Ad::BannerHidden), 0u);
    EXPECT_EQ(ads.count(Ad::VideoShown), 0u);
    frames(25);
    EXPECT_EQ(ads.count(Ad::BannerHidden), 1u);
    EXPECT_EQ(ads.count(Ad::VideoShown), 1u);
    EXPECT_EQ(engine.activeSceneName(), "scene1");
}

}  // namespace
}  // namespace keepfall
