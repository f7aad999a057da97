// A battle of more units than UnitRoster::kChoicesPerFrame runs the updates of
// the units that change only themselves side by side; their blows land after.
#include <map>
#include <vector>

#include "battle/Character.h"
#include "battle/UnitRoster.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

class CrowdedBattle : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        loadQuiet();
        startBattle();
        // 320 units on a chequerboard of 1.1 m squares: each one's nearest foe within striking reach.
        for (int i = 0; i < 320; ++i) {
            const int row = i % 16, column = i / 16;
            const glm::vec3 at{(float(column) - 9.5f) * 1.1f, 0.0f, (float(row) - 7.5f) * 1.1f};
            Character* unit = spawn((row + column) % 2 ? "enemy2" : "swordsman", at).get<Character>();
            unit->lives = 1e4f;  // none falls, and a blow still shows in the float
            units.push_back(unit);
        }
        simulate(1.0);
    }
    std::vector<Character*> units;
};

// Each frame every striking unit's blow lands once on its target: none lost
// while kept back, none given twice by the update hook after.
TEST_F(CrowdedBattle, EveryStrikingUnitLandsOneBlowAFrame) {
    ASSERT_GT(UnitRoster::of(*engine).units().size(), UnitRoster::kChoicesPerFrame);
    for (int frame = 0; frame < 10; ++frame) {
        std::map<const Character*, float> before, due;
        for (const Character* unit : units) before[unit] = unit->lives;
        frames(1);
        int striking = 0;
        for (const Character* unit : units)
            if (const Character* target = unit->targetUnit(); target && unit->attacking()) {
                due[target] += unit->damage * float(kStep);
                ++striking;
            }
        ASSERT_GT(striking, 300) << "frame " << frame;
        for (const Character* unit : units)
            EXPECT_NEAR(before[unit] - unit->lives, due[unit], 0.01f) << "frame " << frame;
    }
}

}  // namespace
}  // namespace keepfall::test
