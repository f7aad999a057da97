// The duel battle's interface at every window size, landscape and portrait,
// for both players: the layout check of the other screens (what shows lies
// inside the window and its panel, nothing overlaps what it is not part of,
// texts fit their boxes), while the start banner shows and after it.
#include <string>

#include <gtest/gtest.h>

#include "content/duel/DuelLobbyScene.h"
#include "content/duel/DuelMenuScene.h"
#include "duel/MainMenu.h"
#include "platform/ui/RectTransform.h"
#include "tests/duel/support/DuelFixture.h"
#include "tests/frontend/LayoutCheck.h"

namespace keepfall::duel::test {
namespace {

using DuelLayout = DuelFixture;

const glm::ivec2 kSizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1440}, {720, 1280}, {1080, 1920}};

TEST_F(DuelLayout, TheBattleInterfaceFitsEveryWindowOnBothSides) {
    for (const char* moment : {"with the start banner", "in the battle"}) {
        if (std::string(moment) == "in the battle") duel.frames(int(4.0 / TwoEngines::kStep));  // the banner goes 3 s after the start
        for (const glm::ivec2 size : kSizes)
            for (EngineSide* side : {&duel.master, &duel.client}) {
                const std::string what = std::string(side == &duel.master ? "master" : "client") + " " + moment + " at " +
                                         std::to_string(size.x) + "x" + std::to_string(size.y);
                side->engine->screen().width = size.x;
                side->engine->screen().height = size.y;
                duel.frame();  // the unit row lays its buttons out for this size
                for (const std::string& fault : keepfall::test::layoutFaults(*side->engine)) ADD_FAILURE() << what << ": " << fault;
            }
    }
}

// The waiting room, where the first player waits alone with its name and
// Leave (both outside the window on a tall one, over no panel of their own).
TEST(DuelWaitingRoomLayout, TheWaitingRoomFitsEveryWindow) {
    TwoEngines duel;
    duel.master.store->setString(MainMenu::kNameKey, "Commander Bram");
    ASSERT_TRUE(duel.master.engine->loadSceneNow(kDuelMenuScene));
    duel.frame();
    const kf::Object* battle = duel.master.scene().find(MainMenu::kBattleButton);
    ASSERT_NE(battle, nullptr);
    const glm::vec2 at = battle->get<kf::ui::RectTransform>()->screenRect().center();
    duel.master.input.next(kf::ScriptedInput::mouseMove(at));
    duel.master.input.next(kf::ScriptedInput::mouseDown(at));
    duel.frame();
    duel.master.input.next(kf::ScriptedInput::mouseUp(at));
    ASSERT_TRUE(duel.stepUntil([&] { return duel.master.started(kDuelLobbyScene); }));
    for (const glm::ivec2 size : kSizes) {
        const std::string what = "waiting room at " + std::to_string(size.x) + "x" + std::to_string(size.y);
        duel.master.engine->screen().width = size.x;
        duel.master.engine->screen().height = size.y;
        duel.frame();
        ASSERT_TRUE(duel.master.scene().find("Leave button")->activeInHierarchy()) << what;
        for (const std::string& fault : keepfall::test::layoutFaults(*duel.master.engine, {true})) ADD_FAILURE() << what << ": " << fault;
        const kf::ui::Rect board = keepfall::test::boardOnScreen(*duel.master.engine);
        for (const char* name : {"Player name", "Leave button"}) {
            const kf::ui::Rect r = duel.master.scene().find(name)->get<kf::ui::RectTransform>()->screenRect();
            EXPECT_TRUE(keepfall::test::inside(r, board)) << what << ": " << name << " leaves the board";
        }
    }
}

}  // namespace
}  // namespace keepfall::duel::test
