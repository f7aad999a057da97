// The duel interface as a player sees it: every element on screen and the
// controls clear of each other at 1280x720 and 1920x1080, and the pop-ups
// hidden when the battle scene starts.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "tests/duel/support/DuelFixture.h"

namespace keepfall::duel::test {
namespace {

using DuelHud = DuelFixture;

// The object must carry a RectTransform: the result of the lookup is used without a check.
kf::ui::Rect rectOf(const kf::Object& o) { return o.get<kf::ui::RectTransform>()->screenRect(); }

// True only if the two overlap on both axes. The comparisons are strict, so controls that merely
// touch are clear of each other: spans 0 to 10 and 10 to 20 fail at 10 < 10.
bool overlap(const kf::ui::Rect& a, const kf::ui::Rect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST_F(DuelHud, EveryControlIsOnScreenAndClearOfTheOthersAtBothScreenSizes) {
    const GameUI& hud = ui(duel.client);
    std::vector<std::pair<std::string, const kf::Object*>> controls;
    for (const Troop& troop : castleOf(duel.client, false).troops) controls.push_back({"unit " + troop.button->name(), troop.button.get()});
    // These are looked up by their names in the scene, as GameUI is not used to reach them here. A
    // renamed object gives null, which the loop below reports under the name listed.
    for (const char* name : {"Left castle strength", "Right castle strength", "Gold box"})
        controls.push_back({name, duel.client.scene().find(name)});
    controls.push_back({"bomb", hud.bombButton.get()});
    controls.push_back({"selection", &hud.selectionButton->object()});
    controls.push_back({"kill list", hud.killList.get()});
    // Only the client's screen is resized. The controls are gathered once and outlive the change,
    // but their rectangles must be read again for each size.
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
        duel.client.engine->screen().width = size.x;
        duel.client.engine->screen().height = size.y;
        duel.frame();  // the unit row lays its buttons out for this size
        // Starts at the origin and is as large as the screen, so at the first size it spans 0 to
        // 1280 across and 0 to 720 up.
        const kf::ui::Rect screen{{0.0f, 0.0f}, glm::vec2(size)};
        for (std::size_t i = 0; i < controls.size(); ++i) {
            ASSERT_NE(controls[i].second, nullptr) << controls[i].first;
            const kf::ui::Rect r = rectOf(*controls[i].second);
            EXPECT_TRUE(screen.contains(r.min) && screen.contains(r.max())) << controls[i].first << " at " << size.x;
            // Starting after i compares each pair once and keeps a control from being compared
            // with itself.
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(r, rectOf(*controls[j].second)))
                    << controls[i].first << " and " << controls[j].first << " at " << size.x;
        }
        // Pop-ups must fit the screen but are not compared with the controls or with each other,
        // so one may cover what lies beneath it.
        for (const kf::ObjectRef& popUp : {hud.battleResultPanel, hud.goldWarning, hud.selectionModeLabel}) {
            const kf::ui::Rect r = rectOf(*popUp.get());
            EXPECT_TRUE(screen.contains(r.min) && screen.contains(r.max())) << popUp->name() << " at " << size.x;
        }
    }
}

TEST_F(DuelHud, PopUpsAreHiddenWhenTheBattleSceneStarts) {
    const GameUI& hud = ui(duel.master);
    for (const kf::ObjectRef& popUp : {hud.goldWarning, hud.battleResultPanel, hud.selectionModeLabel, hud.bombRange,
                                       hud.wrongSideWarnings[0], hud.wrongSideWarnings[1]})
        EXPECT_FALSE(shown(popUp)) << popUp->name();
    // Without this the test would also pass if the whole interface were hidden.
    EXPECT_TRUE(shown(hud.gamePanel));
}

}  // namespace
}  // namespace keepfall::duel::test
