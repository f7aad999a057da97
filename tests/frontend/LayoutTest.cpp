// Every screen of the game at every window size it supports, landscape and
// portrait: what shows lies inside the window and on its own panel, nothing
// overlaps what it is not part of, and every text fits its box. The check
// works on the elements' rectangles (tests/frontend/LayoutCheck.h), so it
// runs headless; its own cases below show it catching each kind of fault.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/Castle.h"
#include "duel/PracticeMenu.h"
#include "keys/StoredKeys.h"
#include "platform/core/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/frontend/LayoutCheck.h"

namespace keepfall::test {
namespace {

struct Size {
    int width, height;
};
const Size kSizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1440}, {720, 1280}, {1080, 1920}};

std::string sizeName(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class LayoutTest : public GameTest {
protected:
    void resize(Size s) {
        engine->screen().width = s.width;
        engine->screen().height = s.height;
    }
    bool shown(const std::string& name) {
        const kf::Object* o = find(name);
        return o && o->activeInHierarchy();
    }
    void battle() {
        load("scene1");
        frames(2);
    }
    void runningBattle() {
        battle();
        click("Start");
        simulate(2.0);  // the start panel fades out
    }
    void endBattle(const char* enemyOrPlayer) {
        runningBattle();
        for (kf::Object* part : engine->scene().findWithTag(enemyOrPlayer)) part->get<Castle>()->lives = 0.0f;
        frames(2);
    }
    void duelMenu(bool named) {
        if (named) store->setString(keys::kUsername, "Commander Bram");
        load("Start Menu");
        frames(3);
    }

    struct Screen {
        const char* name;
        std::function<void()> show;
        bool sceneElements;
        const char* expectShown;  // an object the screen must show, so a broken way there fails loudly
    };
    std::vector<Screen> screens() {
        return {
            {"splash", [&] { load("splash"); frames(2); }, true, "Title"},
            {"menu", [&] { load("menu"); frames(2); }, true, "MenuButton_01"},
            {"quit", [&] { load("quit"); frames(2); }, true, "MenuButton_01"},
            {"modeselect", [&] { load("modeselect"); frames(2); }, true, "MenuButton_01"},
            {"levelselect", [&] { load("levelselect"); frames(2); }, true, "MenuButton_01"},
            {"start panel", [&] { battle(); }, false, "Start"},
            {"unit shop", [&] { battle(); click("Units button"); frames(2); }, false, "Unit shop"},
            {"unit shop, a locked type chosen", [&] { battle(); click("Units button"); frames(2); click("2"); frames(2); }, false,
             "Locked hint"},
            {"settings", [&] { battle(); click("StartSettingsButton"); frames(2); }, false, "Settings menu content"},
            {"battle", [&] { runningBattle(); }, false, "Game panel"},
            {"pause", [&] { runningBattle(); pressKey(kf::Key::Escape); frames(2); }, false, "Pause panel"},
            {"victory", [&] { endBattle("Enemy Castle"); }, false, "Victory panel"},
            {"defeat", [&] { endBattle("Player Castle"); }, false, "Game over panel"},
            {"duel name screen", [&] { duelMenu(false); }, true, "Name screen"},
            {"duel menu", [&] { duelMenu(true); }, true, "Main UI"},
            {"practice levels", [&] { duelMenu(true); click(duel::PracticeMenu::kPracticeButton); frames(2); }, true,
             duel::PracticeMenu::kLevelPanel},
        };
    }
};

// At the player's smallest interface scale, the usual one and the largest
// (which grows a layout only as far as it still fits the window).
TEST_F(LayoutTest, EveryScreenFitsEveryWindowAtEveryInterfaceScale) {
    for (const float scale : {1.0f, 0.75f, 1.5f})
        for (const Screen& screen : screens())
            for (const Size s : kSizes) {
                const std::string what = std::string(screen.name) + " at " + sizeName(s) + ", scale " + std::to_string(scale);
                store->deleteAll();
                store->setFloat(keys::kInterfaceScale, scale);
                resize(s);
                screen.show();
                ASSERT_TRUE(shown(screen.expectShown)) << what;
                ASSERT_FLOAT_EQ(engine->screen().interfaceScale, scale) << what;
                for (const std::string& fault : layoutFaults(*engine, {screen.sceneElements}))
                    ADD_FAILURE() << what << ": " << fault;
            }
}

// The check itself, on small screens built for it at 1280x720: each kind of
// fault is found, and what is laid out well (labels and buttons on a panel,
// a button's caption, what a backdrop hides) is not taken for one.
TEST(LayoutCheckTest, FindsEachKindOfFaultAndNothingElse) {
    using kf::ui::Placement;
    const struct {
        const char* name;
        std::function<void(kf::Object& canvas)> build;
        const char* fault;  // found in the only fault line; empty: none
    } cases[] = {
        {"a label past the right edge",
         [](kf::Object& c) { kf::ui::label(c, "Far label", "Gold", Placement::at({1, 0.5f}, {200, 0}, {200, 40}), 30); },
         "leaves the window"},
        {"a label over another",
         [](kf::Object& c) {
             kf::ui::label(c, "Speed", "Speed 3.6", Placement::centered({300, 40}, {-40, 0}), 30);
             kf::ui::label(c, "Price", "Needs 20 gems", Placement::centered({300, 40}, {40, 10}), 30);
         },
         "overlaps"},
        {"a long text in a small box",
         [](kf::Object& c) { kf::ui::label(c, "Goal", "Destroy castle of the opponent", Placement::centered({120, 30}), 24); },
         "does not fit its box"},
        {"a button hanging off its panel",
         [](kf::Object& c) {
             kf::Object& panel = kf::ui::panel(c, "Room panel", Placement::centered({400, 300}));
             kf::ui::button(panel, "Leave", "", Placement::at({0.5f, 0}, {0, -20}, {200, 60}));
         },
         "leaves its panel"},
        {"a panel with a title, a button and its caption, and a slider",
         [](kf::Object& c) {
             kf::Object& panel = kf::ui::panel(c, "Pause panel", Placement::centered({500, 400}));
             kf::ui::label(panel, "Title", "Paused", Placement::at({0.5f, 1}, {0, -20}, {400, 60}), 40);
             kf::ui::button(panel, "Continue", "Continue", Placement::centered({240, 60}), {});
             kf::ui::slider(panel, "Volume", Placement::at({0.5f, 0}, {0, 40}, {300, 24}), 0, 1, 0.5f);
         },
         ""},
        {"a label hidden beneath a backdrop, a card over it",
         [](kf::Object& c) {
             kf::ui::label(c, "Mission", "Kill 60 enemies", Placement::centered({300, 40}), 30);
             kf::Object& backdrop = kf::ui::panel(c, "Backdrop", Placement::fill());
             kf::ui::panel(backdrop, "Card", Placement::centered({400, 200}));
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kf::Engine engine;
        kf::Object& canvas = kf::ui::canvas(engine.scene(), "Canvas");
        c.build(canvas);
        const std::vector<std::string> faults = layoutFaults(engine);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? std::string("no fault") : faults.back());
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

// Level select's boards (locks, numbers, captions, its title) are drawn after
// its meshes: they fade out as the loading overlay fades in, instead of
// showing through it; "Loading" on the screen stays.
TEST_F(LayoutTest, TheLevelLocksFadeOutUnderTheLoadingOverlay) {
    load("levelselect");
    frames(2);
    // The most opaque board in the scene: a lock, a number, a caption, the title.
    const auto lockAlpha = [&] {
        float most = 0.0f;
        for (const kf::ui::DrawItem& item : kf::ui::drawOrder(engine->scene()))
            if (item.canvas->worldSpace()) most = std::max(most, item.alpha);
        return most;
    };
    const auto overlayAlpha = [&] { return find("Loading")->get<kf::MeshRenderer>()->material().colour.a; };
    EXPECT_FLOAT_EQ(lockAlpha(), 1.0f);
    click("MenuButton_01");
    // The level's scene comes 0.5 s after the tap; the overlay is nearly opaque by then.
    for (int frame = 0; frame < 22; ++frame) {
        frames(1);
        EXPECT_NEAR(lockAlpha(), 1.0f - overlayAlpha(), 1e-4f) << "frame " << frame;
    }
    EXPECT_GT(overlayAlpha(), 0.8f);
    EXPECT_TRUE(shown("Loading text"));
    EXPECT_FLOAT_EQ(kf::ui::CanvasGroup::alphaAt(*find("Loading text")), 1.0f);
    EXPECT_EQ(engine->activeSceneName(), "levelselect");
}

// The minimap draws into its place in the battle interface's corner: the
// same shape on every window (it was a fixed share of the screen, so stretched
// tall on a tall one, under the bomb button and the map's slider), and the
// layout check counts it among what the player sees.
TEST_F(LayoutTest, TheMinimapKeepsItsShapeInItsCornerOnEveryWindow) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(sizeName(s));
        resize(s);
        runningBattle();
        const kf::Object* minimap = find("Minimap camera");
        ASSERT_TRUE(minimap && minimap->activeInHierarchy());
        const glm::vec4 r = minimap->get<kf::Camera>()->pixelRect();
        EXPECT_NEAR(r.z / r.w, 2.0f, 0.02f) << "234 by 117 of the interface";
        EXPECT_NEAR(r.x + r.z, float(s.width) - 16.0f * find("Minimap place")->get<kf::ui::RectTransform>()->scaleFactor(), 1.0f);
        bool seen = false;
        for (const LayoutElement& e : visibleElements(*engine)) seen = seen || e.object == minimap;
        EXPECT_TRUE(seen);
    }
}

// The duel menu's BACK lies on its board, clear of the battlements along the
// board's edges, on every window (it sat on them at 800x600, and far below the
// board on a tall window).
TEST_F(LayoutTest, TheDuelMenusBackStaysOnItsBoardClearOfItsBattlements) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(sizeName(s));
        resize(s);
        duelMenu(true);
        const kf::Camera& camera = *kf::Camera::main(engine->scene());
        const kf::ui::Rect back = find("Back button")->get<kf::ui::RectTransform>()->screenRect();
        const auto onScreen = [&](const kf::Object& o) {
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (float x : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    const glm::vec2 p(camera.worldToScreenPoint(o.transform().transformPoint({x, 0.0f, z})));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
            return kf::ui::Rect{lo, hi - lo};
        };
        const kf::ui::Rect board = onScreen(*find("Board"));
        EXPECT_TRUE(board.contains(back.min) && board.contains(back.max())) << "on the board";
        for (const kf::Object* o : engine->scene().objects()) {
            if (o->name() != "Battlement") continue;
            const kf::ui::Rect b = onScreen(*o);
            EXPECT_FALSE(b.min.x < back.max().x && back.min.x < b.max().x && b.min.y < back.max().y && back.min.y < b.max().y)
                << "on a battlement";
        }
    }
}

// On a tall screen the menus stand in a column on a board as tall as most of
// the screen (they sat in a thin strip across its middle), every button on
// the board; on a wide one the board fills the height as before.
TEST_F(LayoutTest, OnATallScreenTheMenusStandInAColumnOnATallBoard) {
    for (const Size s : kSizes)
        for (const char* scene : {"splash", "menu", "quit", "modeselect"}) {
            const std::string what = std::string(scene) + " at " + sizeName(s);
            resize(s);
            load(scene);
            frames(2);
            const kf::ui::Rect board = boardOnScreen(*engine);
            const bool tall = s.height > s.width;
            EXPECT_GT(board.size.y, float(s.height) * (tall ? 0.4f : 0.75f)) << what;
            for (const LayoutElement& e : visibleElements(*engine, {true}))
                if (e.object->get<kf::BoxCollider>()) {
                    EXPECT_TRUE(inside(e.rect, board)) << what << ": " << e.object->name();
                }
        }
}

// A window turned while the menu shows takes the other layout at once, and
// turned back the first one again, its board and frame of tiles with it.
TEST_F(LayoutTest, TheMenuTakesTheLayoutOfAWindowTurnedWhileItShows) {
    resize({1280, 720});
    load("menu");
    frames(2);
    const glm::vec3 wide = find("MenuButton_02")->transform().position();
    resize({720, 1280});
    frames(1);
    EXPECT_NE(find("MenuButton_02")->transform().position(), wide);
    EXPECT_TRUE(shown("Battlements tall"));
    EXPECT_FALSE(shown("Battlements"));
    resize({1280, 720});
    frames(1);
    EXPECT_EQ(find("MenuButton_02")->transform().position(), wide);
    EXPECT_TRUE(shown("Battlements"));
    EXPECT_FALSE(shown("Battlements tall"));
}

}  // namespace
}  // namespace keepfall::test
