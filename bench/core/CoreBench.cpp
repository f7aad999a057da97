// Engine core costs: a frame of many small components, and template copies.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

// A small every-frame component: drifts its object a little.
struct Drifter : kf::ComponentOf<Drifter> {
    float speed = 1.0f;
    void update() override { transform().translate({0, 0, speed * deltaTime()}); }
};

// Times one frame of n objects under a single parent, each with one Drifter. The frame before the
// loop runs untimed, so first-frame work stays out of the figures.
void BM_FrameWithEveryFrameComponents(benchmark::State& state) {
    kf::Engine engine;
    const int n = int(state.range(0));
    engine.scenes().add("field", [n](kf::Engine& e) {
        kf::Object& parent = e.scene().create("Characters");
        for (int i = 0; i < n; ++i) {
            kf::Object& o = e.scene().create("unit", &parent);
            o.setTag(i % 2 ? "Knight" : "Enemy");
            o.add<Drifter>();
        }
    });
    engine.loadSceneNow("field");
    engine.frame(1.0 / 60);
    for (auto _ : state) engine.frame(1.0 / 60);
    state.counters["objects"] = double(engine.scene().objectCount());
}
BENCHMARK(BM_FrameWithEveryFrameComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Each timed round makes n four-object copies (a root and three parts), destroys them by tag and
// runs a frame.
void BM_CreateAndDestroyCopies(benchmark::State& state) {
    kf::Engine engine;
    kf::Prefab& unit = engine.templates().add("unit");
    unit.root().setTag("Knight");
    unit.root().add<Drifter>();
    for (const char* part : {"body", "head", "weapon"}) unit.root().createChild(part);
    engine.scenes().add("field", [](kf::Engine&) {});
    engine.loadSceneNow("field");
    const int n = int(state.range(0));
    for (auto _ : state) {
        // Rows of 50 along x: copy 120 lands at x 20, z 2.
        for (int i = 0; i < n; ++i)
            engine.scene().instantiate(unit, {float(i % 50), 0, float(i / 50)}, glm::quat(1, 0, 0, 0));
        for (kf::Object* o : engine.scene().findWithTag("Knight")) engine.scene().destroy(*o);
        // Destruction completes at the end of the frame, so this frame belongs to the measured
        // cost.
        engine.frame(1.0 / 60);
    }
    // With this the rate reads as copies per second.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateAndDestroyCopies)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
