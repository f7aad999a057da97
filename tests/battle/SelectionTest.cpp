// Selecting units with a drag box, deselecting them, and sending the selected
// ones to a point with the move marker.
#include <functional>
#include <vector>

#include "battle/Character.h"
#include "frontend/settings/ControlKeys.h"
#include "platform/nav/NavAgent.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

class SelectionTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        loadQuiet();
        frames(1);
        startBattle();
    }
    // One of ours, standing where it is put unless told to walk.
    Character& ours(const glm::vec3& at, bool walks = false) {
        kf::Object& unit = spawn("militia", at);
        unit.get<kf::NavAgent>()->setEnabled(walks);
        return *unit.get<Character>();
    }
    void sendsTheSelectedUnitsPastTheEnemy(bool crowded);
    void tap(kf::Key key) {
        input.next(kf::ScriptedInput::keyDown(key));
        frames(1);
        input.next(kf::ScriptedInput::keyUp(key));
        frames(1);
    }
    // A drag with the left button from one screen point to another, over a few frames.
    void drag(glm::vec2 from, glm::vec2 to, const std::function<void()>& during = {}) {
        input.next(kf::ScriptedInput::mouseMove(from));
        input.next(kf::ScriptedInput::mouseDown(from));
        frames(1);
        for (int i = 1; i <= 4; ++i) {
            input.next(kf::ScriptedInput::mouseMove(from + (to - from) * (float(i) / 4.0f)));
            frames(1);
        }
        if (during) during();
        input.next(kf::ScriptedInput::mouseUp(to));
        frames(1);
    }
    // A box around the screen points of two world points, with a margin.
    std::pair<glm::vec2, glm::vec2> boxAround(const glm::vec3& a, const glm::vec3& b) {
        const glm::vec2 p = screenOf(a), q = screenOf(b);
        return {glm::min(p, q) - glm::vec2(20.0f), glm::max(p, q) + glm::vec2(20.0f)};
    }
    bool markerShown(const Character& unit) { return unit.object().findChild("selected object")->activeSelf(); }
};

TEST_F(SelectionTest, TheBoxSelectsTheUnitsInsideItAndDrawsItself) {
    Character& a = ours({-20.0f, 0.0f, 0.0f});
    Character& b = ours({-16.0f, 0.0f, 2.0f});
    Character& outside = ours({10.0f, 0.0f, -10.0f});
    frames(1);
    tap(kf::Key::Space);
    ASSERT_TRUE(CharacterManager::selectionMode(*engine));
    const auto [low, high] = boxAround(a.transform().position(), b.transform().position());
    // Dragged from the top right to the bottom left: the box is the same.
    const glm::vec2 from{high.x, high.y}, to{low.x, low.y};
    std::vector<kf::Overlay::Box> drawn;
    drag(from, to, [&] { drawn = engine->overlay().boxes(); });
    ASSERT_EQ(drawn.size(), 1u);
    const float height = float(engine->screen().height);
    EXPECT_EQ(drawn[0].position, glm::vec2(low.x, height - high.y));
    EXPECT_EQ(drawn[0].size, high - low);
    EXPECT_TRUE(drawn[0].text.empty());
    EXPECT_TRUE(engine->overlay().boxes().empty());  // the drag is over

    EXPECT_TRUE(a.selected && markerShown(a));
    EXPECT_TRUE(b.selected && markerShown(b));
    EXPECT_FALSE(outside.selected || markerShown(outside));
    EXPECT_EQ(scene().countWithTag("Knight"), 3u);  // selection mode deploys nothing

    // A second box only adds: the first two stay selected.
    const auto [low2, high2] = boxAround(outside.transform().position(), outside.transform().position());
    drag(low2, high2);
    EXPECT_TRUE(a.selected && b.selected && outside.selected);
}

TEST_F(SelectionTest, TheDeselectKeyAndLeavingSelectionModeClearTheSelection) {
    Character& a = ours({-20.0f, 0.0f, 0.0f});
    Character& b = ours({-16.0f, 0.0f, 2.0f});
    frames(1);
    tap(kf::Key::Space);
    const auto [low, high] = boxAround(a.transform().position(), b.transform().position());
    drag(low, high);
    ASSERT_TRUE(a.selected && b.selected);

    tap(controlKey(*engine, kf::Control::ClearSelection));
    EXPECT_FALSE(a.selected || markerShown(a));
    EXPECT_FALSE(b.selected || markerShown(b));
    // The key only deselects: the battle goes on.
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_FALSE(shown("Pause panel"));
    EXPECT_TRUE(CharacterManager::selectionMode(*engine));

    drag(low, high);
    clickGround({-18.0f, 0.0f, -12.0f}, 1);  // a move order shows the marker
    ASSERT_TRUE(shown("target"));
    tap(kf::Key::Space);
    EXPECT_FALSE(CharacterManager::selectionMode(*engine));
    EXPECT_FALSE(a.selected || b.selected);
    EXPECT_FALSE(shown("target"));
}

// A crowded battle (more units than UnitRoster::kChoicesPerFrame) runs most
// updates side by side; a selected unit still takes its order in its own.
// The crowd here is ours, far off, walking on the enemy's castle.
void SelectionTest::sendsTheSelectedUnitsPastTheEnemy(bool crowded) {
    if (crowded)
        for (int i = 0; i < 300; ++i) spawn("militia", {20.0f + float(i / 30) * 1.5f, 0.0f, float(i % 30) * 1.5f - 22.0f});
    Character& sent = ours({-20.0f, 0.0f, 0.0f}, true);
    Character& second = ours({-22.0f, 0.0f, 2.0f}, true);
    Character& stays = ours({-30.0f, 0.0f, 12.0f});
    frames(1);
    tap(kf::Key::Space);
    const auto [low, high] = boxAround(sent.transform().position(), second.transform().position());
    drag(low, high);
    ASSERT_TRUE(sent.selected && second.selected && !stays.selected);

    // An enemy close by that would be fought if the units were not under orders.
    kf::Object& enemy = spawn("enemy", {-20.0f, 0.0f, -5.0f});
    enemy.get<kf::NavAgent>()->setEnabled(false);
    const float enemyLives = enemy.get<Character>()->lives;
    const glm::vec3 point{-20.0f, 0.0f, -14.0f};
    clickGround(point, 1);
    EXPECT_TRUE(shown("target"));
    const glm::vec3 clicked = CharacterManager::clickedPos(*engine);
    EXPECT_NEAR(clicked.x, point.x, 0.05f);
    EXPECT_NEAR(clicked.z, point.z, 0.05f);
    EXPECT_EQ(object("target")->transform().position(), clicked);
    for (Character* unit : {&sent, &second}) {
        EXPECT_TRUE(unit->goingToClickedPos);
        EXPECT_EQ(unit->targetPosition, clicked);
        EXPECT_EQ(unit->agent->destination(), clicked);
    }
    EXPECT_FALSE(stays.goingToClickedPos);

    // On the way past the enemy no blow is struck; once there the unit is free again.
    for (int i = 0; i < 600 && sent.goingToClickedPos; ++i) {
        frames(1);
        if (sent.goingToClickedPos) {
            ASSERT_EQ(enemy.get<Character>()->lives, enemyLives);
        }
    }
    EXPECT_FALSE(sent.goingToClickedPos);
    EXPECT_LT(glm::distance(sent.transform().position(), clicked), sent.agent->stoppingDistance + 1.0f);
    simulate(4.0);  // and it turns on the enemy
    EXPECT_LT(enemy.get<Character>()->lives, enemyLives);
}

TEST_F(SelectionTest, AMoveOrderSendsEverySelectedUnitToThePointPastTheEnemy) {
    sendsTheSelectedUnitsPastTheEnemy(false);
}

TEST_F(SelectionTest, AMoveOrderSendsTheSelectedUnitsInACrowdedBattleToo) {
    sendsTheSelectedUnitsPastTheEnemy(true);
}

TEST_F(SelectionTest, AMoveClickOffTheGroundGivesNoOrder) {
    Character& unit = ours({-20.0f, 0.0f, 0.0f});
    frames(1);
    tap(kf::Key::Space);
    const auto [low, high] = boxAround(unit.transform().position(), unit.transform().position());
    drag(low, high);
    ASSERT_TRUE(unit.selected);
    clickGround(scene().findWithTag("Player Castle")[0]->transform().position() + glm::vec3(0, 2, 0), 1);
    EXPECT_FALSE(unit.goingToClickedPos);
    EXPECT_FALSE(shown("target"));
}

}  // namespace
}  // namespace keepfall::test
