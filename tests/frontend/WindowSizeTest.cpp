// The interface at every window size the game supports: the menus, level
// select, the battle's start panel and HUD and the touch controls stay inside
// the window, the HUD's texts do not run into each other and the touch
// controls leave the field between the castles clear.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/frontend/FrontEndFixture.h"

namespace keepfall::test {
namespace {

struct Size {
    int width, height;
};
const Size kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {720, 1280}};

bool under(const kf::Object& o, const std::string& ancestor) {
    for (const kf::Object* p = &o; p; p = p->transform().parent())
        if (p->name() == ancestor) return true;
    return false;
}

bool overlap(const kf::ui::Rect& a, const kf::ui::Rect& b) {
    return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
           b.min.y < a.min.y + a.size.y;
}

// Where a label's letters fall: its rectangle shrunk to about the width and
// height of its text (a letter is taken as 0.55 of the font size wide), as the
// alignment places them.
kf::ui::Rect inkOf(const kf::ui::Text& text, const kf::ui::Rect& rect) {
    std::size_t longest = 0, lines = 1, run = 0;
    for (char c : text.text) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    const float scale = kf::ui::Canvas::of(text.object())->scaleFactor();
    const float size = float(text.bestFit ? text.minFontSize : text.fontSize) * scale;
    const glm::vec2 ink = glm::min(rect.size, glm::vec2(0.55f * size * float(longest), 1.2f * size * float(lines)));
    return {rect.min + (rect.size - ink) * kf::ui::alignmentFactors(text.alignment), ink};
}

class WindowSizeTest : public GameTest {
protected:
    void resize(Size s, bool touch) {
        engine->screen().width = s.width;
        engine->screen().height = s.height;
        engine->screen().touchScreen = touch;
    }
    // The screen rectangles of the shown elements of screen canvases.
    std::vector<std::pair<kf::Object*, kf::ui::Rect>> elements() {
        std::vector<std::pair<kf::Object*, kf::ui::Rect>> out;
        for (kf::Object* o : engine->scene().objects()) {
            const auto* rect = o->get<kf::ui::RectTransform>();
            const kf::ui::Canvas* canvas = kf::ui::Canvas::of(*o);
            if (rect && canvas && !canvas->worldSpace() && o->activeInHierarchy()) out.push_back({o, rect->screenRect()});
        }
        return out;
    }
    void expectInsideWindow(const std::string& what, bool flatButtons) {
        const glm::vec2 window(float(engine->screen().width), float(engine->screen().height));
        for (const auto& [o, r] : elements()) {
            EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.min.x + r.size.x <= window.x + 0.5f &&
                        r.min.y + r.size.y <= window.y + 0.5f)
                << what << ": " << o->name() << " leaves the window";
        }
        // The flat 3D buttons of the menus and level select, by their colliders' corners.
        const kf::Camera* camera = kf::Camera::main(engine->scene());
        if (!flatButtons || !camera) return;
        for (kf::BoxCollider* box : engine->scene().findObjectsOfType<kf::BoxCollider>()) {
            const kf::Transform& t = box->object().transform();
            for (float x : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    const glm::vec3 corner = t.transformPoint(glm::vec3(x, 0.0f, z) * box->size + box->center);
                    const glm::vec3 p = camera->worldToScreenPoint(corner);
                    EXPECT_TRUE(p.x >= 0.0f && p.y >= 0.0f && p.x <= window.x && p.y <= window.y)
                        << what << ": " << box->object().name() << " leaves the window";
                }
        }
    }
    void expectHudTextsApart(const std::string& what) {
        std::vector<std::pair<kf::Object*, kf::ui::Rect>> texts;
        for (const auto& [o, r] : elements()) {
            const auto* text = o->get<kf::ui::Text>();
            if (text && !text->text.empty() && (under(*o, "Game panel") || under(*o, "Buttons"))) texts.push_back({o, inkOf(*text, r)});
        }
        ASSERT_GT(texts.size(), 5u) << what;
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(overlap(texts[i].second, texts[j].second))
                    << what << ": " << texts[i].first->name() << " runs into " << texts[j].first->name();
    }
};

TEST_F(WindowSizeTest, MenusAndLevelSelectFitEveryWindow) {
    for (const Size s : kSizes) {
        for (const char* scene : {"menu", "quit", "modeselect", "levelselect"}) {
            const std::string what = std::string(scene) + " at " + std::to_string(s.width) + "x" + std::to_string(s.height);
            resize(s, false);
            load(scene);
            frames(2);
            expectInsideWindow(what, true);
        }
    }
}

// A flat caption's board (a world canvas lying in the menu) as the screen shows it.
kf::ui::Rect screenRectOfCaption(const kf::Object& caption, const kf::Camera& camera) {
    const kf::Object& board = *caption.transform().findChild("Canvas");
    const kf::ui::Rect area = board.get<kf::ui::Canvas>()->rootRect();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (float x : {area.min.x, area.max().x})
        for (float y : {area.min.y, area.max().y}) {
            const glm::vec2 p(camera.worldToScreenPoint(board.transform().transformPoint({x, y, 0.0f})));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    return {lo, hi - lo};
}

TEST_F(WindowSizeTest, TheMenusNoticeLeavesTheBackHintReadable) {
    for (const Size s : kSizes) {
        const std::string what = "menu at " + std::to_string(s.width) + "x" + std::to_string(s.height);
        resize(s, false);
        load("menu");
        frames(2);
        click("MenuButton_06");  // sharing shows the device's word on the notice line
        frames(1);
        kf::Object* notice = find("Share notice");
        ASSERT_TRUE(notice->activeInHierarchy()) << what;
        const kf::ui::Rect noticeRect = notice->get<kf::ui::RectTransform>()->screenRect();
        const kf::ui::Rect hint = screenRectOfCaption(*find("Hint"), *kf::Camera::main(engine->scene()));
        EXPECT_FALSE(overlap(noticeRect, hint)) << what << ": the notice covers the back hint";
    }
}

TEST_F(WindowSizeTest, TheBattleInterfaceFitsEveryWindowAndTheTouchControlsLeaveTheFieldClear) {
    for (const Size s : kSizes)
        for (bool touch : {false, true}) {
            const std::string what = std::string("scene1") + (touch ? " (touch)" : "") + " at " + std::to_string(s.width) +
                                     "x" + std::to_string(s.height);
            resize(s, touch);
            load("scene1");
            frames(2);
            expectInsideWindow(what + ", start panel", false);
            click("Start");
            simulate(2.0);
            expectInsideWindow(what + ", battle", false);
            expectHudTextsApart(what);
            if (!touch) continue;
            // The middle of the field, from castle to castle, shows between the touch controls.
            const kf::Camera* camera = kf::Camera::main(engine->scene());
            for (const auto& [o, r] : elements()) {
                if (!under(*o, "Buttons") || o->name() == "Buttons") continue;
                for (float x = -40.0f; x <= 40.0f; x += 10.0f)
                    for (float z : {-10.0f, 0.0f, 10.0f}) {
                        const glm::vec2 p(camera->worldToScreenPoint({x, 0.0f, z}));
                        EXPECT_FALSE(r.contains(p)) << what << ": " << o->name() << " covers the field at " << x << ", " << z;
                    }
            }
        }
}

}  // namespace
}  // namespace keepfall::test
