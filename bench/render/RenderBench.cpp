// Drawing a battle: draw calls and time per frame with 200 and 2,000 units.
// Runs on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise; the
// time includes waiting for the GPU (Mesa's software rasteriser in CI).
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "TestBattlefield.h"
#include "platform/core/Engine.h"
#include "platform/desktop/DesktopFrame.h"
#include "platform/desktop/DrawList.h"
#include "platform/desktop/GlApi.h"
#include "platform/desktop/Window.h"
#include "platform/render/QualitySettings.h"

namespace {

std::unique_ptr<kf::Engine> battle(int units) {
    auto engine = std::make_unique<kf::Engine>();
    engine->scenes().add("field", [units](kf::Engine& e) { kf::test::Battlefield::build(e, units / 2); });
    engine->loadSceneNow("field");
    return engine;
}

// Frames drawn before the timing starts: the first compiles the shaders'
// programs in the driver and makes the textures, the next settle its caches.
constexpr int kWarmUpFrames = 3;

// Each sample count's 200-unit frame, for the 2,000-unit frame's ratio to it.
std::map<int, double> smallFrameMs;

// One whole frame: the engine's update, the 3D view, the interface, and the GPU
// finishing it, at the game's default quality level with the anti-aliasing
// asked for (the default level's own is 2 samples; "samples" says what the
// driver drew). "triangles" counts every pass's, the shadow map's included;
// "x_200" is the 2,000-unit frame's time over the 200-unit frame's.
void BM_RenderFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::unique_ptr<kf::Window> window;
    try {
        window = std::make_unique<kf::Window>(kf::Window::Options{"bench", 1280, 720, false, true});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const int units = int(state.range(0)), samples = int(state.range(1));
    auto engine = battle(units);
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
    if (units == 200) smallFrameMs[samples] = ms;
    if (units == 2000 && smallFrameMs.count(samples)) state.counters["x_200"] = ms / smallFrameMs[samples];
    state.counters["draw_calls"] = stats.drawCalls();
    state.counters["instances"] = double(stats.scene.instances);
    state.counters["triangles"] = double(stats.scene.triangles);
    state.counters["samples"] = frame.samples();
}
// The default level's 2 samples, then 4 (Very High) and none (Medium and below).
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{200, 2000}, {2, 4, 0}})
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
