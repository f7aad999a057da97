// The duel battle's interface at every window size, landscape and portrait,
// for both players: the layout check of the other screens (what shows lies
// inside the window and its panel, nothing overlaps what it is not part of,
// texts fit their boxes), while the start banner shows and after it.
#include <string>

#include <gtest/gtest.h>

#include "tests/duel/support/DuelFixture.h"
#include "tests/frontend/LayoutCheck.h"

namespace keepfall::duel::test {
namespace {

using DuelLayout = DuelFixture;

TEST_F(DuelLayout, TheBattleInterfaceFitsEveryWindowOnBothSides) {
    const glm::ivec2 sizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1440}, {720, 1280}, {1080, 1920}};
    for (const char* moment : {"with the start banner", "in the battle"}) {
        if (std::string(moment) == "in the battle") duel.frames(int(4.0 / TwoEngines::kStep));  // the banner goes 3 s after the start
        for (const glm::ivec2 size : sizes)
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

}  // namespace
}  // namespace keepfall::duel::test
