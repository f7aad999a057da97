// Crowd update cost: two armies meeting head-on in the middle of a 120 by 60
// field. Each run walks the armies until their fronts meet, then times the
// crowd's update frame by frame through the melee (3 s), then sends every
// agent back home and times the updates that follow.
//
// Counters: p95_ms and worst_ms (the 95th percentile and the slowest single
// update while they meet),
// retarget_ms (the slowest of the 30 updates after every agent got a new
// destination), overlap (pairs of agents closer than 80 % of their radii's
// sum, on average per frame while they meet: the crowd's visible overlaps).
//
// melee: the armies chase each other instead, as in a battle (below).
//
// `library_*` rows drive the library's own crowd (dtCrowd) with its sample
// settings, for comparison; the other rows go through NavWorld and NavAgent
// as the game does, with the tuning named.

#include <benchmark/benchmark.h>

#include <DetourCrowd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/nav/BakedNavMesh.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavWorld.h"

namespace kf {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kRadius = 0.5f;
constexpr int kWarmUpFrames = 200;  // fronts 24 m apart at 3.5 m/s meet after about 3.4 s
constexpr int kRetargetFrames = 30;

// Half the agents in a block on the left, half mirrored on the right.
std::vector<glm::vec3> armies(int count) {
    constexpr float kSpacing = 1.4f;
    const int perSide = count / 2;
    const int rows = std::min(perSide, 40);
    std::vector<glm::vec3> homes;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < perSide; ++i) {
            const float x = 12.0f + float(i / rows) * kSpacing;
            const float z = (float(i % rows) - float(rows - 1) / 2.0f) * kSpacing;
            homes.push_back({side ? x : -x, 0, z});
        }
    return homes;
}

glm::vec3 across(const glm::vec3& home) { return {-home.x, 0, home.z}; }

int overlaps(const std::vector<glm::vec3>& positions) {
    // Bucket on a 1 m grid; compare each with its 3 x 3 neighbourhood.
    std::unordered_map<long long, std::vector<glm::vec2>> cells;
    auto key = [](int x, int z) { return (long long)x * 100003LL + z; };
    for (const glm::vec3& p : positions) cells[key(int(std::floor(p.x)), int(std::floor(p.z)))].push_back({p.x, p.z});
    const float limit = 0.8f * 2.0f * kRadius;
    int pairs = 0;
    for (const glm::vec3& p : positions) {
        const int cx = int(std::floor(p.x)), cz = int(std::floor(p.z));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                auto it = cells.find(key(cx + dx, cz + dz));
                if (it == cells.end()) continue;
                for (const glm::vec2& q : it->second) {
                    const float d = glm::distance(glm::vec2(p.x, p.z), q);
                    pairs += d > 1e-6f && d < limit;
                }
            }
    }
    return pairs / 2;
}

double timeMs(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// What a run needs from a crowd: one update, new destinations, positions.
struct CrowdDriver {
    virtual ~CrowdDriver() = default;
    virtual double update() = 0;  // milliseconds
    virtual void sendTo(const std::function<glm::vec3(std::size_t)>& destination) = 0;
    virtual std::vector<glm::vec3> positions() const = 0;
};

void measure(benchmark::State& state, CrowdDriver& crowd, const std::vector<glm::vec3>& homes) {
    crowd.sendTo([&](std::size_t i) { return across(homes[i]); });
    for (int i = 0; i < kWarmUpFrames; ++i) crowd.update();
    std::vector<double> times;
    long long overlapSum = 0;
    for (auto _ : state) {
        const double ms = crowd.update();
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        overlapSum += overlaps(crowd.positions());
    }
    std::sort(times.begin(), times.end());
    crowd.sendTo([&](std::size_t i) { return homes[i]; });
    double retarget = 0.0;
    for (int i = 0; i < kRetargetFrames; ++i) retarget = std::max(retarget, crowd.update());
    state.counters["p95_ms"] = times[times.size() * 95 / 100];
    state.counters["worst_ms"] = times.back();
    state.counters["retarget_ms"] = retarget;
    state.counters["overlap"] = double(overlapSum) / double(times.size());
}

// The game's way: agents on objects, moved by NavWorld after each frame's updates.
struct EngineCrowd : CrowdDriver {
    Engine engine;
    NavWorld* nav = nullptr;
    std::vector<NavAgent*> agents;

    EngineCrowd(const NavSettings& settings, const std::vector<glm::vec3>& homes) {
        nav = &engine.addSystem(std::make_shared<NavWorld>(settings));
        engine.scenes().add("field", [&](Engine& e) {
            Object& ground = e.scene().create("Ground");
            ground.transform().setPosition({0, -0.5f, 0});
            ground.add<NavSurface>().size = {120, 1, 60};
            for (const glm::vec3& home : homes) {
                Object& o = e.scene().create("Unit");
                o.transform().setPosition(home);
                agents.push_back(&o.add<NavAgent>());
            }
        });
        engine.loadSceneNow("field");
    }
    double update() override {
        engine.clock().advance(Clock::toTicks(kFrame));
        return timeMs([&] { nav->afterUpdate(engine); });
    }
    void sendTo(const std::function<glm::vec3(std::size_t)>& destination) override {
        for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->setDestination(destination(i));
    }
    std::vector<glm::vec3> positions() const override {
        std::vector<glm::vec3> out;
        for (const NavAgent* a : agents) out.push_back(a->transform().position());
        return out;
    }
};

// The library's own crowd with the settings of its sample.
struct LibraryCrowd : CrowdDriver {
    std::unique_ptr<BakedNavMesh> mesh;
    dtCrowd* crowd = dtAllocCrowd();
    std::vector<int> ids;

    LibraryCrowd(bool avoidance, const std::vector<glm::vec3>& homes) {
        NavTriangles ground;
        ground.addBox(glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}) * glm::scale(glm::mat4(1.0f), {120, 1, 60}));
        NavSettings settings;
        mesh = BakedNavMesh::bake(ground, settings);
        crowd->init(settings.maxAgents, kRadius, &mesh->mesh());
        dtCrowdAgentParams p{};
        p.radius = kRadius;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = kRadius * 12.0f;
        p.pathOptimizationRange = kRadius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = 3;  // the library's default sampling, 7 x 2 x 5
        for (const glm::vec3& home : homes) ids.push_back(crowd->addAgent(&home.x, &p));
    }
    ~LibraryCrowd() override { dtFreeCrowd(crowd); }
    double update() override {
        return timeMs([&] { crowd->update(float(kFrame), nullptr); });
    }
    void sendTo(const std::function<glm::vec3(std::size_t)>& destination) override {
        const float extents[3] = {2, 4, 2};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const glm::vec3 d = destination(i);
            dtPolyRef ref = 0;
            glm::vec3 nearest;
            mesh->query().findNearestPoly(&d.x, extents, crowd->getFilter(0), &ref, &nearest.x);
            crowd->requestMoveTarget(ids[i], ref, &nearest.x);
        }
    }
    std::vector<glm::vec3> positions() const override {
        std::vector<glm::vec3> out;
        for (int id : ids) {
            const float* p = crowd->getAgent(id)->npos;
            out.push_back({p[0], p[1], p[2]});
        }
        return out;
    }
};

void library(benchmark::State& state, bool avoidance) {
    const auto homes = armies(int(state.range(0)));
    LibraryCrowd crowd(avoidance, homes);
    measure(state, crowd, homes);
}

void game(benchmark::State& state, CrowdTuning tuning) {
    NavSettings settings;
    settings.crowd = tuning;
    const auto homes = armies(int(state.range(0)));
    EngineCrowd crowd(settings, homes);
    measure(state, crowd, homes);
    state.counters["agents"] = double(crowd.nav->agentCount());
}

// As the battle's units do: every frame each one sets its destination to its
// enemy's position (its mirror image across the field) and stops 1.2 m from
// it, so the armies close, halt in contact and stand fighting.
void melee(benchmark::State& state) {
    const auto homes = armies(int(state.range(0)));
    EngineCrowd crowd(NavSettings{}, homes);
    const std::size_t n = crowd.agents.size();
    for (NavAgent* a : crowd.agents) a->stoppingDistance = 1.2f;
    auto chase = [&] {
        for (std::size_t i = 0; i < n; ++i)
            crowd.agents[i]->setDestination(crowd.agents[(i + n / 2) % n]->transform().position());
    };
    chase();
    crowd.update();  // the armies join the crowd, as when the scene starts
    std::vector<double> times;
    for (auto _ : state) {
        chase();
        const double ms = crowd.update();
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    std::sort(times.begin(), times.end());
    state.counters["p95_ms"] = times[times.size() * 95 / 100];
    state.counters["worst_ms"] = times.back();
    state.counters["overlap"] = double(overlaps(crowd.positions()));
}

CrowdTuning tuned(int quality, int interval, float query, float shortcut, float separation) {
    CrowdTuning t;
    t.avoidanceQuality = quality;
    t.avoidanceInterval = interval;
    t.queryRangeRadii = query;
    t.pathOptimizationRadii = shortcut;
    t.separationWeight = separation;
    return t;
}

void configure(benchmark::internal::Benchmark* b) {
    b->Arg(500)->Arg(2000)->Iterations(180)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(library, library_high, true)->Apply(configure);
BENCHMARK_CAPTURE(library, library_no_avoidance, false)->Apply(configure);
// The shipped tuning.
BENCHMARK_CAPTURE(game, defaults, CrowdTuning{})->Apply(configure);
// One change at a time from the shipped tuning (quality, interval, query radii, shortcut radii, separation).
BENCHMARK_CAPTURE(game, high_every_update, tuned(4, 1, 12, 30, 2))->Apply(configure);
BENCHMARK_CAPTURE(game, low_every_update, tuned(1, 1, 4, 12, 2))->Apply(configure);
BENCHMARK_CAPTURE(game, no_avoidance, tuned(0, 1, 4, 12, 2))->Apply(configure);
BENCHMARK_CAPTURE(game, every_second_update, tuned(1, 2, 4, 12, 2))->Apply(configure);
BENCHMARK_CAPTURE(game, every_sixth_update, tuned(1, 6, 4, 12, 2))->Apply(configure);
BENCHMARK_CAPTURE(game, medium_every_third, tuned(2, 3, 4, 12, 2))->Apply(configure);
BENCHMARK_CAPTURE(game, query_3_radii, tuned(1, 3, 3, 12, 2))->Apply(configure);
BENCHMARK_CAPTURE(game, query_6_radii, tuned(1, 3, 6, 12, 2))->Apply(configure);
BENCHMARK_CAPTURE(game, no_shortcuts, tuned(1, 3, 4, 0, 2))->Apply(configure);
BENCHMARK_CAPTURE(game, separation, tuned(1, 3, 4, 12, 2))->Apply(configure);
BENCHMARK(melee)->Arg(500)->Arg(2000)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kf
