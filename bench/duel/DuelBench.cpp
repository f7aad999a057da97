// What a duel with many units on the field costs: the bytes each player sends
// and receives (the master streams every unit three times a second), and the
// master's frame, which runs every unit of both sides.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/GameEngine.h"
#include "content/duel/DuelLobbyScene.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/LocalDuel.h"
#include "duel/Unit.h"
#include "platform/core/Prefab.h"
#include "platform/netscene/NetworkSystem.h"

namespace {

using keepfall::duel::CastleMultiplayer;
using keepfall::duel::LocalDuel;
using keepfall::duel::Unit;

constexpr double kStep = 1.0 / 60.0;
constexpr int kMeasuredFrames = 180;  // three seconds: nine stream packets

std::unique_ptr<LocalDuel> duelWith(int units) {
    keepfall::duel::LocalDuelOptions options{1, kStep, 1200.0, keepfall::duel::kDuelLobbyScene};
    options.builtInPlayers = false;
    auto duel = std::make_unique<LocalDuel>(keepfall::makeDuelPlayerEngine, options);
    if (!duel->meet()) return nullptr;
    // Ranks on each half, walking toward each other: every unit moves, so every one streams changes.
    // Skeleton raisers are left out, so that the count stays what was asked.
    kf::Engine& master = *duel->master().engine;
    for (CastleMultiplayer* castle : master.scene().findObjectsOfType<CastleMultiplayer>()) {
        std::vector<int> types;
        for (std::size_t t = 0; t < castle->troops.size(); ++t)
            if (const auto* unit = castle->troops[t].deployableTroops->root().get<Unit>(); unit && !unit->wizard)
                types.push_back(int(t));
        const bool mastersSide = castle->ownedLocally();
        const float side = castle->transform().position().x < 0.0f ? -1.0f : 1.0f;
        for (int i = 0; i < units / 2; ++i) {
            const float x = side * (24.0f + float(i / 20) * 1.2f), z = float(i % 20) * 1.6f - 16.0f;
            castle->SpawnUnit({x, 0.25f, z}, mastersSide, types[std::size_t(i) % types.size()]);
        }
    }
    // Started on both and streaming; the creations, paced under the room
    // server's message rate, have all gone out.
    for (int i = 0; i < 330; ++i) duel->frame();
    return duel;
}

kf::net::TransportTraffic trafficOf(LocalDuel::Side& side) { return kf::NetworkSystem::of(*side.engine)->client().traffic(); }

void BM_DuelTraffic(benchmark::State& state) {
    auto duel = duelWith(int(state.range(0)));
    if (!duel) {
        state.SkipWithError("the duel did not start");
        return;
    }
    const kf::net::TransportTraffic master0 = trafficOf(duel->master()), client0 = trafficOf(duel->client());
    state.counters["units_before"] =
        double(duel->master().engine->scene().findObjectsOfType<Unit>().size());
    for (auto _ : state)
        for (int i = 0; i < kMeasuredFrames; ++i) duel->frame();
    const double seconds = double(kMeasuredFrames) * kStep * double(state.iterations());
    const kf::net::TransportTraffic master1 = trafficOf(duel->master()), client1 = trafficOf(duel->client());
    const auto perSecond = [&](std::uint64_t a, std::uint64_t b) { return double(b - a) / seconds; };
    state.counters["master_sent_Bps"] = perSecond(master0.bytesSent, master1.bytesSent);
    state.counters["master_recv_Bps"] = perSecond(master0.bytesReceived, master1.bytesReceived);
    state.counters["client_sent_Bps"] = perSecond(client0.bytesSent, client1.bytesSent);
    state.counters["client_recv_Bps"] = perSecond(client0.bytesReceived, client1.bytesReceived);
    // Per player, sent and received together, in kilobits a second (the target is 60).
    state.counters["master_kbps"] =
        (perSecond(master0.bytesSent, master1.bytesSent) + perSecond(master0.bytesReceived, master1.bytesReceived)) * 8.0 / 1000.0;
    state.counters["client_kbps"] =
        (perSecond(client0.bytesSent, client1.bytesSent) + perSecond(client0.bytesReceived, client1.bytesReceived)) * 8.0 / 1000.0;
    state.counters["units"] = double(duel->master().engine->scene().findObjectsOfType<Unit>().size());
}
BENCHMARK(BM_DuelTraffic)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

// The master's frame alone; the client's frames run outside the timing.
void BM_DuelMasterFrame(benchmark::State& state) {
    auto duel = duelWith(int(state.range(0)));
    if (!duel) {
        state.SkipWithError("the duel did not start");
        return;
    }
    for (auto _ : state) {
        duel->frameOf(duel->master(), kStep);
        state.PauseTiming();
        duel->advanceServer(kStep);
        duel->frameOf(duel->client(), kStep);
        state.ResumeTiming();
    }
    state.counters["units"] = double(duel->master().engine->scene().findObjectsOfType<Unit>().size());
}
BENCHMARK(BM_DuelMasterFrame)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
