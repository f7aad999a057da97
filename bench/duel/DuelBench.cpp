// What a duel with many units on the field costs: the bytes each player sends
// and receives (the master streams every unit three times a second), and the
// master's frame, which runs every unit of both sides; and the master's frame
// and stream rate while a hostile client floods it with forged requests as
// fast as the room server lets them through.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/net/wire/CountingTransport.h"
#include "content/GameEngine.h"
#include "content/duel/DuelLobbyScene.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/LocalDuel.h"
#include "duel/RefusalLog.h"
#include "duel/Unit.h"
#include "platform/core/Prefab.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"

namespace {

using keepfall::duel::CastleMultiplayer;
using keepfall::duel::LocalDuel;
using keepfall::duel::Unit;

constexpr double kStep = 1.0 / 60.0;
constexpr int kMeasuredFrames = 180;  // three seconds: nine stream packets

std::unique_ptr<LocalDuel> duelWith(int units, const keepfall::duel::LocalDuelOptions& given = {}) {
    keepfall::duel::LocalDuelOptions options = given;
    options.seed = 1;
    options.step = kStep;
    options.lobbyScene = keepfall::duel::kDuelLobbyScene;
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

// What a hostile client sends, at what the room server lets through: 200
// messages a second (the byte budget, 200 KB a second, for the long move orders).
enum Flood { kQuiet, kBombs, kDeploys, kMoveOrders, kCreations };
const char* const kFloodNames[] = {"quiet", "bombs", "deploys", "move orders", "creations"};

// Messages of a flood at `perSecond` due before frame `frame`, spread evenly.
int dueBefore(int frame, double perSecond) {
    const auto upTo = [&](int f) { return int(double(f) * kStep * perSecond); };
    return upTo(frame + 1) - upTo(frame);
}

void flood(LocalDuel& duel, Flood kind, int frame) {
    kf::net::NetworkClient& client = kf::NetworkSystem::of(*duel.client().engine)->client();
    const kf::net::NetworkId castle =
        keepfall::duel::DuelShared::of(*duel.client().engine).localCastle()->object().get<kf::NetworkView>()->networkId();
    kf::Scene& field = duel.master().engine->scene();
    const glm::vec3 mastersHalf{-24.0f, 0.25f, 0.0f}, clientsHalf{24.0f, 0.25f, 0.0f};
    switch (kind) {
    case kQuiet: return;
    case kBombs:
        for (int i = dueBefore(frame, 200.0); i > 0; --i)
            client.rpc(castle, "BombRPC", kf::net::CallTarget::MasterClient, {mastersHalf});
        return;
    case kDeploys:
        for (int i = dueBefore(frame, 200.0); i > 0; --i)
            client.rpc(castle, "ClientSpawn", kf::net::CallTarget::MasterClient, {clientsHalf, std::int32_t(0)});
        return;
    case kMoveOrders: {
        // Every unit on the field named, round and round, to 1,024 ids: about 4 KB a call.
        std::vector<std::int32_t> ids;
        const std::vector<Unit*> units = field.findObjectsOfType<Unit>();
        for (std::size_t i = 0; i < 1024 && !units.empty(); ++i)
            ids.push_back(units[i % units.size()]->object().get<kf::NetworkView>()->networkId());
        for (int i = dueBefore(frame, 200.0 * 1024.0 / 4120.0); i > 0; --i)
            client.rpc(castle, "MoveSelectedRPC", kf::net::CallTarget::MasterClient, {mastersHalf, ids});
        return;
    }
    case kCreations:
        // A creation and its removal: two messages.
        for (int i = dueBefore(frame, 100.0); i > 0; --i)
            if (const kf::net::NetworkId id = client.instantiate("Duel Heavy Tank", mastersHalf, {1, 0, 0, 0}))
                client.destroy(id);
        return;
    }
}

// The master's frame at 200 units, quiet and under each flood; the master's
// stream ticks a second as it sends them and as the client receives them.
void BM_DuelMasterUnderFlood(benchmark::State& state) {
    const Flood kind = Flood(state.range(0));
    std::vector<kf::bench::CountingTransport*> lines;
    keepfall::duel::LocalDuelOptions options;
    options.wrapTransport = [&lines](std::unique_ptr<kf::net::Transport> inner) -> std::unique_ptr<kf::net::Transport> {
        auto counted = std::make_unique<kf::bench::CountingTransport>(std::move(inner));
        lines.push_back(counted.get());
        return counted;
    };
    auto duel = duelWith(200, options);
    if (!duel || lines.size() != 2) {
        state.SkipWithError("the duel did not start");
        return;
    }
    state.SetLabel(kFloodNames[kind]);
    state.counters["units_before"] = double(duel->master().engine->scene().findObjectsOfType<Unit>().size());
    const auto streams = [](const kf::bench::CountingTransport& line, bool sent) {
        const auto& counts = sent ? line.counts().sent : line.counts().received;
        return counts[std::size_t(kf::proto::Channel::Stream)].messages;
    };
    int frame = 0, masterTicks = 0, clientTicks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        flood(*duel, kind, frame++);
        const std::uint64_t sentBefore = streams(*lines[0], true);
        state.ResumeTiming();
        duel->frameOf(duel->master(), kStep);
        state.PauseTiming();
        masterTicks += streams(*lines[0], true) > sentBefore;
        duel->advanceServer(kStep);
        const std::uint64_t receivedBefore = streams(*lines[1], false);
        duel->frameOf(duel->client(), kStep);
        clientTicks += streams(*lines[1], false) > receivedBefore;
        state.ResumeTiming();
    }
    const double seconds = double(frame) * kStep;
    state.counters["units"] = double(duel->master().engine->scene().findObjectsOfType<Unit>().size());
    state.counters["master_stream_ticks_per_s"] = double(masterTicks) / seconds;
    state.counters["client_stream_ticks_per_s"] = double(clientTicks) / seconds;
    std::int64_t refused = 0;
    for (const auto& [name, count] : keepfall::duel::RefusalLog::of(*duel->master().engine).counts()) refused += count;
    state.counters["refused_per_s"] = double(refused) / seconds;
}
BENCHMARK(BM_DuelMasterUnderFlood)
    ->DenseRange(kQuiet, kCreations)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(180);

}  // namespace

BENCHMARK_MAIN();
