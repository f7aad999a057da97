// The crowd and the physics share their work among the engine's threads: the
// same battle must come out of any number of them, bit for bit.
#include <cstring>
#include <vector>

#include "battle/Character.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

class ThreadCount : public BattleFixture {
protected:
    // Two armies of 200 in ranks, as a battle at its height: far more agents
    // than one block of shared work, so every thread gets some.
    std::vector<std::uint32_t> fight(int threads) {
        SetUp();
        engine->setWorkerThreads(threads);
        loadQuiet();
        startBattle();
        for (int i = 0; i < 200; ++i) {
            const float z = float(i % 40) * 1.2f - 24.0f, x = float(i / 40) * 1.5f;
            spawn("swordsman", {-6.0f - x, 0.0f, z});
            spawn("enemy2", {6.0f + x, 0.0f, z});
        }
        simulate(5.0);
        // Where every unit stands and what it has left, as raw bits.
        std::vector<std::uint32_t> state;
        for (const char* tag : {"Knight", "Enemy"})
            for (kf::Object* o : scene().findWithTag(tag)) {
                const glm::vec3 p = o->transform().position();
                const float lives = o->get<Character>() ? o->get<Character>()->lives : -1.0f;
                for (float f : {p.x, p.y, p.z, lives}) {
                    std::uint32_t bits;
                    std::memcpy(&bits, &f, sizeof bits);
                    state.push_back(bits);
                }
            }
        return state;
    }
};

TEST_F(ThreadCount, OneTwoAndFourThreadsFightTheSameBattle) {
    const std::vector<std::uint32_t> alone = fight(1);
    ASSERT_GT(alone.size(), 4u * 300u);  // most still standing: the armies have met, not yet destroyed each other
    for (int threads : {2, 4}) EXPECT_EQ(fight(threads), alone) << threads << " threads";
}

}  // namespace
}  // namespace keepfall::test
