// Frame cost of a running campaign battle with many units on the field, and
// of a frame in which 100 of them die at once.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/Character.h"
#include "battle/Manager.h"
#include "battle/UnitRoster.h"
#include "content/GameEngine.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// The battle scene started with no spawner, its crowd and physics shared by `threads`.
std::unique_ptr<kf::Engine> emptyBattle(int threads) {
    keepfall::GameOptions options;
    options.store = std::make_shared<kf::MemoryStore>();
    options.threads = threads;
    auto engine = keepfall::makeGameEngine(std::move(options));
    engine->loadSceneNow("scene1");
    engine->frame(kStep);
    engine->scene().find("Manager")->get<keepfall::Manager>()->startGame();
    // Gone rather than idle: its waves are a routine already started.
    if (kf::Object* spawner = engine->scene().find("Enemy spawner")) engine->scene().destroy(*spawner);
    return engine;
}

// A battle with `units` on the field, half per side, facing each other across
// the middle, walking toward each other.
std::unique_ptr<kf::Engine> battle(int units, int threads) {
    auto engine = emptyBattle(threads);
    const kf::Prefab* player = engine->templates().find("swordsman");
    const kf::Prefab* enemy = engine->templates().find("enemy2");
    // Up to 25 ranks of 40 in the 50 m between the castles on each side, all on the walkable ground.
    const int perSide = units / 2, rows = 40;
    for (int i = 0; i < perSide; ++i) {
        const float z = float(i % rows) * 1.2f - 24.0f, x = float(i / rows) * 1.5f;
        engine->scene().instantiate(*player, {-8.0f - x, 0, z}, glm::quat(1, 0, 0, 0));
        engine->scene().instantiate(*enemy, {8.0f + x, 0, z}, glm::quat(1, 0, 0, 0));
    }
    for (int i = 0; i < 30; ++i) engine->frame(kStep);  // everyone started and walking
    return engine;
}

// A battle of `units` all fighting: the two sides on a chequerboard of 1.1 m
// squares in the middle of the field, so each unit's nearest foe stands within
// striking reach (1.6 m) from the first frame. Lives of a million keep every
// unit on the field through the timed frames.
std::unique_ptr<kf::Engine> engagedBattle(int units, int threads) {
    auto engine = emptyBattle(threads);
    const kf::Prefab* sides[] = {engine->templates().find("swordsman"), engine->templates().find("enemy2")};
    const int rows = 40, columns = (units + rows - 1) / rows;
    constexpr float kSquare = 1.1f;
    for (int i = 0; i < units; ++i) {
        const int row = i % rows, column = i / rows;
        const glm::vec3 at{(float(column) - float(columns - 1) / 2.0f) * kSquare, 0.0f,
                           (float(row) - float(rows - 1) / 2.0f) * kSquare};
        kf::Object& unit = engine->scene().instantiate(*sides[(row + column) % 2], at, glm::quat(1, 0, 0, 0));
        unit.get<keepfall::Character>()->lives = 1e6f;
    }
    for (int i = 0; i < 30; ++i) engine->frame(kStep);  // everyone started and striking
    return engine;
}

// The share of the units on the field that are striking a foe now.
double fightingShare(kf::Engine& engine) {
    const auto& units = keepfall::UnitRoster::of(engine).units();
    const auto fighting = std::count_if(units.begin(), units.end(), [](const keepfall::Character* c) { return c->attacking(); });
    return units.empty() ? 0.0 : double(fighting) / double(units.size());
}

// Two seconds of a battle in which every unit fights ("units" is the count at
// the end, "fighting" the share of them striking then). Arguments: units, threads.
void BM_BattleFrame(benchmark::State& state) {
    auto engine = engagedBattle(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) engine->frame(kStep);
    state.counters["units"] = double(keepfall::UnitRoster::of(*engine).units().size());
    state.counters["fighting"] = fightingShare(*engine);
}
BENCHMARK(BM_BattleFrame)
    ->Args({200, 1})
    ->Args({500, 1})
    ->Args({1000, 1})
    ->Args({2000, 1})
    ->Args({2000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

// Every unit choosing its target again, as a death asks: in one pass up to
// `UnitRoster::kChoicesPerFrame` units, else in shares at the start of the
// frames after, each share with the grids it builds. The time is what the
// shares add to the roster's before-update hooks that run them (a crowded
// battle's hook also runs its units' updates: timed again without a sweep and
// taken off). The armies are still 10 m or more apart, so no choice is settled
// by a target within holding distance: each is a real search. Arguments:
// units, threads.
void BM_RetargetPass(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto engine = battle(int(state.range(0)), int(state.range(1)));
    keepfall::UnitRoster& roster = keepfall::UnitRoster::of(*engine);
    const std::size_t units = roster.units().size(), share = keepfall::UnitRoster::kChoicesPerFrame;
    const std::size_t shares = units > share ? (units + share - 1) / share : 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        roster.fieldChanged();
        roster.retargetAll(nullptr);
        for (std::size_t i = 0; i < shares; ++i) roster.beforeUpdate(*engine);
        const auto t1 = Clock::now();
        for (std::size_t i = 0; i < shares; ++i) roster.beforeUpdate(*engine);
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>((t1 - t0) - (t2 - t1)).count());
    }
    state.counters["choices"] = double(units);
    state.counters["shares"] = double(std::max<std::size_t>(shares, 1));
}
BENCHMARK(BM_RetargetPass)
    ->Args({256, 1})
    ->Args({2000, 1})
    ->Args({2000, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
    auto engine = battle(int(state.range(0)), int(state.range(1)));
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
