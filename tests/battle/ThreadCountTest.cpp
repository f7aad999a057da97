// The crowd, the physics, the animations and the units' facing share their work
// among the engine's threads: the same battle must come out of any number of
// them, bit for bit.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "battle/Character.h"
#include "platform/anim/Animator.h"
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
        // Where every unit stands, where it and its health bar face, what it has
        // left and where each of its animations is, as raw bits.
        std::vector<std::uint32_t> state;
        for (const char* tag : {"Knight", "Enemy"})
            for (kf::Object* o : scene().findWithTag(tag)) {
                const Character* unit = o->get<Character>();
                const glm::vec3 p = o->transform().position();
                const glm::quat turn = o->transform().rotation();
                add(state, {p.x, p.y, p.z, turn.x, turn.y, turn.z, turn.w, unit ? unit->lives : -1.0f});
                if (!unit) continue;
                if (const kf::Object* bar = unit->health.get()) {
                    const glm::quat q = bar->transform().rotation();
                    add(state, {q.x, q.y, q.z, q.w});
                }
                for (const kf::Animator* animator : unit->animators) {
                    const kf::AnimatorStateInfo now = animator->currentState();
                    add(state, {now.normalizedTime, float(now.state ? now.state->name.size() : 0)});
                }
            }
        return state;
    }
    static void add(std::vector<std::uint32_t>& state, std::initializer_list<float> values) {
        for (float f : values) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            state.push_back(bits);
        }
    }
};

TEST_F(ThreadCount, OneTwoAndFourThreadsFightTheSameBattle) {
    const std::vector<std::uint32_t> alone = fight(1);
    ASSERT_GT(alone.size(), 14u * 300u);  // most still standing: the armies have met, not yet destroyed each other
    for (int threads : {2, 4}) EXPECT_EQ(fight(threads), alone) << threads << " threads";
}

}  // namespace
}  // namespace keepfall::test
