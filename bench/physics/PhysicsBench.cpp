// Physics cost in a battle of 2,000 units: a 120 by 60 ground, 40 castle
// parts, 2,000 walking unit capsules and 100 arrows in flight.
//
// step: one fixed step as the engine runs it (transforms to bodies, the
// library's step, trigger contacts), the units having moved since the last.
// rays100: 100 camera-style ray casts onto the field.
//
// Rows: units spread over the field (2.5 m apart) or packed in two blocks
// (1.1 m apart) meeting in the middle; units with a kinematic Rigidbody (kept
// out of the library's pair search) or, for comparison, as plain colliders
// without a body (moving statics inside the library's world).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace kf {
namespace {

constexpr int kUnits = 2000;
constexpr int kArrows = 100;

struct Battle {
    Engine engine;
    PhysicsWorld* physics = nullptr;
    std::vector<Object*> units;
    std::vector<Object*> arrows;
    int frame = 0;

    Battle(bool packed, bool kinematic) {
        physics = &engine.addSystem(std::make_shared<PhysicsWorld>());
        engine.scenes().add("field", [&](Engine& e) { build(e.scene(), packed, kinematic); });
        engine.loadSceneNow("field");
    }

    void build(Scene& s, bool packed, bool kinematic) {
        Object& ground = s.create("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.transform().setLocalScale({120, 1, 60});
        ground.add<BoxCollider>();
        for (int i = 0; i < 40; ++i) {  // two castles of 20 parts
            Object& part = s.create("Part");
            part.transform().setPosition({(i < 20 ? -55.0f : 55.0f), 2.0f, float(i % 20) * 3.0f - 28.5f});
            part.transform().setLocalScale({3, 4, 3});
            part.add<BoxCollider>();
        }
        const float spacing = packed ? 1.1f : 2.5f;
        const int rows = packed ? 40 : 24;
        for (int i = 0; i < kUnits; ++i) {
            const int side = i % 2, k = i / 2;
            const float x = (packed ? 1.0f : 2.0f) + float(k / rows) * spacing;
            const float z = (float(k % rows) - float(rows - 1) / 2.0f) * spacing;
            Object& u = s.create(side ? "Enemy" : "Knight");
            u.transform().setPosition({side ? x : -x, 1.0f, z});
            u.add<CapsuleCollider>();
            if (kinematic) u.add<Rigidbody>().isKinematic = true;
            units.push_back(&u);
        }
        for (int i = 0; i < kArrows; ++i) {
            Object& a = s.create("Arrow");
            a.transform().setPosition({-50.0f + float(i), 1.5f, float(i % 50) - 25.0f});
            auto& c = a.add<SphereCollider>();
            c.radius = 0.1f;
            c.isTrigger = true;
            auto& rb = a.add<Rigidbody>();
            rb.useGravity = false;
            rb.velocity = {12.0f, 0.0f, 0.0f};
            arrows.push_back(&a);
        }
    }

    // The game's share of a frame: units walk a little, arrows leaving the field come back.
    void walk() {
        const float dx = (frame++ / 60) % 2 ? 0.06f : -0.06f;
        for (std::size_t i = 0; i < units.size(); ++i) units[i]->transform().translate({i % 2 ? dx : -dx, 0, 0});
        for (Object* a : arrows)
            if (a->transform().position().x > 60.0f) a->transform().setPosition(a->transform().position() - glm::vec3(120, 0, 0));
    }

    double stepMs() {
        engine.clock().advance(Clock::toTicks(physics->settings().fixedStep));
        const auto t0 = std::chrono::steady_clock::now();
        physics->beforeUpdate(engine);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
};

void step(benchmark::State& state) {
    Battle battle(state.range(0) != 0, state.range(1) != 0);
    for (int i = 0; i < 10; ++i) {
        battle.walk();
        battle.stepMs();
    }
    double worst = 0.0;
    for (auto _ : state) {
        battle.walk();
        const double ms = battle.stepMs();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worst;
}

void rays100(benchmark::State& state) {
    Battle battle(state.range(0) != 0, state.range(1) != 0);
    battle.walk();
    battle.stepMs();
    Random random(7);
    const glm::vec3 eye{0, 40, -45};
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const glm::vec3 aim{random.range(-60.0f, 60.0f), 0.0f, random.range(-30.0f, 30.0f)};
            hits += battle.physics->raycast(eye, aim - eye).has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
}

void rows(benchmark::internal::Benchmark* b) {
    b->ArgNames({"packed", "kinematic"});
    for (int packed : {0, 1})
        for (int kinematic : {1, 0}) b->Args({packed, kinematic});
}

BENCHMARK(step)->Apply(rows)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(rays100)->Apply(rows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kf
