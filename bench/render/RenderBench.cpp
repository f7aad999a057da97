// Drawing a battle: draw calls and time per frame with 200 and 2,000 units.
// Runs on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise; the
// time includes waiting for the GPU (Mesa's software rasteriser in CI).
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "TestBattlefield.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/desktop/DesktopFrame.h"
#include "platform/desktop/DrawList.h"
#include "platform/desktop/GlApi.h"
#include "platform/desktop/Window.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/QualitySettings.h"

namespace {

// Every unit in the middle of its blow, throwing its hit sparks: the worst
// case of a battle's sparks, all units striking in the same instant.
void strikeAll(kf::Engine& e) {
    auto controller = std::make_shared<kf::AnimatorController>();
    controller->addState("Attack", 1.0f);
    std::vector<kf::Object*> units;  // gathered first: the sparks' objects join the scene's list
    for (kf::Object* o : e.scene().objects())
        if (o->name() == "Unit") units.push_back(o);
    for (kf::Object* unit : units) {
        auto& animator = unit->add<kf::Animator>();
        animator.controller = controller;
        kf::Object& at = e.scene().create("Hit sparks", unit);
        at.transform().setLocalPosition({0.0f, 0.8f, 0.5f});
        auto& sparks = at.add<kf::ParticleEffect>();
        sparks.kind = "sparks";
        sparks.withAttacks = true;
        sparks.size = 0.5f;
    }
}

std::unique_ptr<kf::Engine> battle(int units, bool fighting = false) {
    auto engine = std::make_unique<kf::Engine>();
    engine->scenes().add("field", [units, fighting](kf::Engine& e) {
        kf::test::Battlefield::build(e, units / 2);
        if (fighting) strikeAll(e);
    });
    engine->loadSceneNow("field");
    return engine;
}

// Frames drawn before the timing starts: the first compiles the shaders'
// programs in the driver and makes the textures, the next settle its caches.
constexpr int kWarmUpFrames = 3;

constexpr int kFramesToTheBlow = 24;  // with the warm-up, 0.45 s into the attack

// Each sample count's 200-unit frame (fighting or not), for the 2,000-unit frame's ratio to it.
std::map<std::pair<int, bool>, double> smallFrameMs;

// One whole frame: the engine's update, the 3D view, the interface, and the GPU
// finishing it, at the game's default quality level with the anti-aliasing
// asked for (the default level's own is 2 samples; "samples" says what the
// driver drew). "triangles" counts every pass's, the shadow map's included;
// "x_200" is the 2,000-unit frame's time over the 200-unit frame's.
void renderFrames(benchmark::State& state, bool fighting) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::unique_ptr<kf::Window> window;
    try {
        window = std::make_unique<kf::Window>(kf::Window::Options{"bench", 1280, 720, false, true});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const int units = int(state.range(0)), samples = int(state.range(1));
    auto engine = battle(units, fighting);
    // Fighting, the timed frames fall in the blows' sparks (0.45 to 0.75 of the cycle).
    for (int i = 0; fighting && i < kFramesToTheBlow; ++i) engine->frame(1.0 / 60.0);
    auto quality = std::make_shared<kf::QualitySettings>();
    quality->antiAliasing = samples;
    engine->provide(quality);
    kf::DesktopFrame frame(*engine);
    const glm::ivec2 size = window->drawableSize();
    engine->screen().width = size.x;
    engine->screen().height = size.y;
    kf::FrameStats stats;
    const auto drawOne = [&] {
        engine->frame(1.0 / 60.0);
        stats = frame.draw(size);
        kf::gl.Finish();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) drawOne();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) drawOne();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    const std::pair<int, bool> key{samples, fighting};
    if (units == 200) smallFrameMs[key] = ms;
    if (units == 2000 && smallFrameMs.count(key)) state.counters["x_200"] = ms / smallFrameMs[key];
    state.counters["draw_calls"] = stats.drawCalls();
    state.counters["instances"] = double(stats.scene.instances);
    state.counters["triangles"] = double(stats.scene.triangles);
    state.counters["samples"] = frame.samples();
}
void BM_RenderFrame(benchmark::State& state) { renderFrames(state, false); }
// The default level's 2 samples, then 4 (Very High) and none (Medium and below).
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{200, 2000}, {2, 4, 0}})
    ->ArgNames({"units", "samples"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// The same with every unit striking at once, its hit sparks in the air.
void BM_RenderFightingFrame(benchmark::State& state) { renderFrames(state, true); }
BENCHMARK(BM_RenderFightingFrame)
    ->ArgsProduct({{200, 2000}, {2}})
    ->ArgNames({"units", "samples"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// The CPU side alone: walking the scene into batches.
void BM_GatherDrawList(benchmark::State& state) {
    auto engine = battle(int(state.range(0)));
    kf::DrawList list;
    for (auto _ : state) {
        list.build(engine->scene(), {});
        benchmark::DoNotOptimize(list.instanceCount());
    }
    state.counters["batches"] = double(list.ordered().size());
}
BENCHMARK(BM_GatherDrawList)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
