// Frame cost of a running campaign battle with many units on the field, and
// of a frame in which 100 of them die at once.
#include <memory>

#include <benchmark/benchmark.h>

#include "battle/Character.h"
#include "battle/Manager.h"
#include "content/GameEngine.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// A battle with `units` on the field, half per side, facing each other across the middle.
std::unique_ptr<kf::Engine> battle(int units) {
    keepfall::GameOptions options;
    options.store = std::make_shared<kf::MemoryStore>();
    auto engine = keepfall::makeGameEngine(std::move(options));
    engine->loadSceneNow("scene1");
    engine->frame(kStep);
    engine->scene().find("Manager")->get<keepfall::Manager>()->startGame();
    if (kf::Object* spawner = engine->scene().find("Enemy spawner")) spawner->setActive(false);
    const kf::Prefab* player = engine->templates().find("swordsman");
    const kf::Prefab* enemy = engine->templates().find("enemy2");
    const int perSide = units / 2, rows = 20;
    for (int i = 0; i < perSide; ++i) {
        const float z = float(i % rows) * 2.5f - 24.0f, x = float(i / rows) * 1.5f;
        engine->scene().instantiate(*player, {-8.0f - x, 0, z}, glm::quat(1, 0, 0, 0));
        engine->scene().instantiate(*enemy, {8.0f + x, 0, z}, glm::quat(1, 0, 0, 0));
    }
    for (int i = 0; i < 30; ++i) engine->frame(kStep);  // everyone started and walking
    return engine;
}

void BM_BattleFrame(benchmark::State& state) {
    auto engine = battle(int(state.range(0)));
    for (auto _ : state) engine->frame(kStep);
    state.counters["units"] = double(engine->scene().countWithTag("Knight") + engine->scene().countWithTag("Enemy"));
}
BENCHMARK(BM_BattleFrame)->Arg(200)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_FrameWithHundredDeaths(benchmark::State& state) {
    auto engine = battle(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        int n = 0;
        for (kf::Object* o : engine->scene().findWithTag("Enemy"))
            if (auto* unit = o->get<keepfall::Character>(); unit && n < 50 && unit->lives >= 1.0f) {
                unit->lives = 0.0f;
                ++n;
            }
        for (kf::Object* o : engine->scene().findWithTag("Knight"))
            if (auto* unit = o->get<keepfall::Character>(); unit && n < 100 && unit->lives >= 1.0f) {
                unit->lives = 0.0f;
                ++n;
            }
        // Replace the fallen so the field keeps its size.
        const kf::Prefab* player = engine->templates().find("swordsman");
        const kf::Prefab* enemy = engine->templates().find("enemy2");
        for (int i = 0; i < 50; ++i) {
            engine->scene().instantiate(*player, {-30.0f, 0, float(i) - 25.0f}, glm::quat(1, 0, 0, 0));
            engine->scene().instantiate(*enemy, {30.0f, 0, float(i) - 25.0f}, glm::quat(1, 0, 0, 0));
        }
        engine->frame(kStep);  // the newcomers start
        state.ResumeTiming();
        engine->frame(kStep);  // 100 deaths
    }
}
BENCHMARK(BM_FrameWithHundredDeaths)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
