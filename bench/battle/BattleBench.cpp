// Frame cost of a running campaign battle with many units on the field, and
// of a frame in which 100 of them die at once.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/battle/BattleSetup.h"
#include "battle/Character.h"
#include "battle/Manager.h"
#include "battle/UnitRoster.h"
#include "content/GameEngine.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"

namespace {

using keepfall::bench::kStep;

// Two seconds of battle: long enough to average, short enough that the fighting
// has not yet thinned the field ("units" is the count at the end). Arguments:
// units, threads.
void BM_BattleFrame(benchmark::State& state) {
    auto engine = keepfall::bench::battle(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) engine->frame(kStep);
    state.counters["units"] = double(engine->scene().countWithTag("Knight") + engine->scene().countWithTag("Enemy"));
}
BENCHMARK(BM_BattleFrame)
    ->Args({200, 1})
    ->Args({500, 1})
    ->Args({1000, 1})
    ->Args({2000, 1})
    ->Args({2000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

// One full re-targeting pass over every unit, as a death or a deployment asks
// (units, threads).
void BM_RetargetPass(benchmark::State& state) {
    auto engine = keepfall::bench::battle(int(state.range(0)), int(state.range(1)));
    keepfall::UnitRoster& roster = keepfall::UnitRoster::of(*engine);
    for (auto _ : state) {
        roster.fieldChanged();
        roster.retargetAll(nullptr);
    }
}
BENCHMARK(BM_RetargetPass)->Args({2000, 1})->Args({2000, 2})->Unit(benchmark::kMillisecond);

// Sets 100 units, half per side, to zero lives: they die in the next frame's update.
void strikeHundred(kf::Scene& scene) {
    int n = 0;
    for (const char* tag : {"Enemy", "Knight"}) {
        const int quota = n + 50;
        for (kf::Object* o : scene.findWithTag(tag))
            if (auto* unit = o->get<keepfall::Character>(); unit && n < quota && unit->lives >= 1.0f) {
                unit->lives = 0.0f;
                ++n;
            }
    }
}

// Replaces the fallen at the back of each side so the field keeps its size.
void reinforce(kf::Engine& engine) {
    const kf::Prefab* player = engine.templates().find("swordsman");
    const kf::Prefab* enemy = engine.templates().find("enemy2");
    for (int i = 0; i < 50; ++i) {
        engine.scene().instantiate(*player, {-30.0f, 0, float(i) - 25.0f}, glm::quat(1, 0, 0, 0));
        engine.scene().instantiate(*enemy, {30.0f, 0, float(i) - 25.0f}, glm::quat(1, 0, 0, 0));
    }
}

// The timed frame is the one in which the 100 die: their deaths, the rewards,
// every unit that loses its target choosing again, and the destruction at the
// frame's end. "plain_ms" is a frame of the same battle just before it,
// "extra_ms" the mean of what the death frame took beyond its plain frame, and
// "next_ms" the mean of the five frames after (where re-planned paths spill).
void BM_FrameWithHundredDeaths(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    auto engine = keepfall::bench::battle(int(state.range(0)), int(state.range(1)));
    double plain = 0.0, extra = 0.0, next = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t0 = Clock::now();
        engine->frame(kStep);
        const double plainFrame = ms(Clock::now() - t0);
        strikeHundred(engine->scene());
        state.ResumeTiming();
        t0 = Clock::now();
        engine->frame(kStep);  // 100 deaths
        const double deathFrame = ms(Clock::now() - t0);
        state.PauseTiming();
        plain += plainFrame;
        extra += deathFrame - plainFrame;
        t0 = Clock::now();
        for (int i = 0; i < 5; ++i) engine->frame(kStep);
        next += ms(Clock::now() - t0) / 5.0;
        reinforce(*engine);
        for (int i = 0; i < 10; ++i) engine->frame(kStep);  // the newcomers start and find their way
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["plain_ms"] = plain / n;
    state.counters["extra_ms"] = extra / n;
    state.counters["next_ms"] = next / n;
}
BENCHMARK(BM_FrameWithHundredDeaths)->Args({2000, 1})->Args({2000, 2})->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
