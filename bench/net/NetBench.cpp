// What one duel message costs the room server: decoding, checking and relaying.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "server/core/ServerLog.h"
#include "protocol/ClientMessageCodec.h"
#include "protocol/ServerMessageCodec.h"
#include "server/core/room/RoomCore.h"

namespace {

using namespace kf;
using proto::Channel;
using proto::WireValue;

// A unit's stream values as the duel writes them: health, position, rotation, attacking.
std::vector<WireValue> unitValues() {
    // The rotation is 1.1 radians about the y axis, which angleAxis returns as a unit quaternion.
    return {83.41726f, glm::vec3(12.53f, 0.12f, -33.27f), glm::angleAxis(1.1f, glm::vec3(0, 1, 0)), true};
}

// compactValues does the work BM_CompactUnitState times on its own; compactAll then joins its
// result into one buffer, whose view the stream entries take.
proto::CompactBuffer unitState() { return proto::compactAll(proto::compactValues(unitValues())); }

// Every entry views the same state under consecutive ids: firstId 1'000'001 with 100 units names
// 1'000'001 to 1'000'100. The size of the message therefore depends on the unit count and not on
// differing values.
proto::Bytes unitStream(std::int32_t firstId, int units, const proto::CompactBuffer& state) {
    proto::StreamUpdate update;
    for (int i = 0; i < units; ++i) update.entries.push_back({firstId + i, state.view()});
    return proto::encode(update);
}

// The call is made on object 1'000'001 and its arguments name that object and the next two.
// SeatedDuel instantiates those ids, so keep the two in step when changing either.
proto::Bytes moveOrder() {
    const auto args = proto::pack(std::vector<WireValue>{glm::vec3(4, 0, 9), std::vector<std::int32_t>{1'000'001, 1'000'002, 1'000'003}});
    return proto::encode(proto::CallRequest{1'000'001, proto::CallTarget::MasterClient, "MoveSelectedRPC", args.view()});
}

// The message is encoded once, before the loop, so only decoding is timed. DoNotOptimize keeps the
// compiler from dropping a result nobody reads.
void BM_DecodeMoveOrder(benchmark::State& state) {
    const proto::Bytes bytes = moveOrder();
    for (auto _ : state) benchmark::DoNotOptimize(proto::decodeClientMessage(bytes, Channel::Reliable));
}
BENCHMARK(BM_DecodeMoveOrder);

void BM_DecodeUnitStream(benchmark::State& state) {
    const auto unit = unitState();
    const proto::Bytes bytes = unitStream(1'000'001, static_cast<int>(state.range(0)), unit);
    for (auto _ : state) benchmark::DoNotOptimize(proto::decodeClientMessage(bytes, Channel::Stream));
    // Total bytes over all iterations, from which the library reports a throughput beside the time
    // per message.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeUnitStream)->Arg(100);

// The sender's part: every value in its shortest form within the tolerances.
void BM_CompactUnitState(benchmark::State& state) {
    const auto values = unitValues();
    for (auto _ : state) benchmark::DoNotOptimize(proto::compactValues(values));
}
BENCHMARK(BM_CompactUnitState);

// The receiver's part: the relay checked and unpacked into typed values.
void BM_UnpackUnitStreamRelay(benchmark::State& state) {
    const auto unit = unitState();
    std::vector<proto::StreamEntry> entries;
    for (int i = 0; i < 100; ++i) entries.push_back({1'000'001 + i, unit.view()});
    const proto::Bytes bytes = proto::encodeStreamDelivered(1, {1, {}, 0, 0}, entries);
    for (auto _ : state) benchmark::DoNotOptimize(proto::decodeServerMessage(bytes, Channel::Stream));
}
BENCHMARK(BM_UnpackUnitStreamRelay);

// Takes the room's outgoing messages and adds up their sizes without passing them on, so the
// routing benchmarks time the room core and no network.
class NullOutbox final : public server::Outbox {
public:
    void send(server::PeerId, Channel, std::span<const std::uint8_t> bytes) override { sent += bytes.size(); }
    void disconnect(server::PeerId, proto::DisconnectCode) override {}
    std::size_t sent = 0;
};

// A seated duel whose master owns 100 units.
struct SeatedDuel {
    // The order matters: both peers say hello first, peer 1 then creates the two-seat room, and
    // only after that can peer 2's random join find it. The units come last, once both are seated.
    SeatedDuel() : core(config(), out) {
        const auto hello = proto::encode(proto::Hello{proto::kProtocolVersion, "app", "1", "", ""});
        for (server::PeerId peer : {1u, 2u}) {
            core.connect(peer, 0);
            core.receive(peer, Channel::Reliable, hello, 0);
        }
        core.receive(1, Channel::Reliable, proto::encode(proto::CreateRoom{2}), 0);
        core.receive(2, Channel::Reliable, proto::encode(proto::JoinRandomRoom{}), 0);
        for (int i = 0; i < 100; ++i) {
            // Creates ids 1'000'001 to 1'000'100 from peer 1, the same range that
            // BM_RouteUnitStream later streams as that peer.
            core.receive(1, Channel::Reliable, proto::encode(proto::Instantiate{1'000'001 + i, "Unit", {}, {1, 0, 0, 0}}), 0);
        }
    }
    static server::RoomCoreConfig config() {
        server::RoomCoreConfig c;
        c.limits.messagesPerSecond = c.limits.messageBurst = 1e12;  // measuring routing, not the rate limit
        c.limits.bytesPerSecond = c.limits.byteBurst = 1e15;
        return c;
    }
    // Declared before core because members are built in declaration order and core's constructor
    // is handed this object; it is also destroyed after core.
    NullOutbox out;
    server::RoomCore core;
};

void BM_RouteMoveOrder(benchmark::State& state) {
    // Set before the duel is built, so that seating it logs nothing either. The logger is shared,
    // and the level stays off for benchmarks that run later.
    server::serverLog().set_level(spdlog::level::off);
    SeatedDuel duel;
    const proto::Bytes bytes = moveOrder();
    // Peer 2, the one that joined, sends the order addressed to the master client.
    for (auto _ : state) duel.core.receive(2, Channel::Reliable, bytes, 0);
}
BENCHMARK(BM_RouteMoveOrder);

void BM_RouteUnitStream(benchmark::State& state) {
    server::serverLog().set_level(spdlog::level::off);
    SeatedDuel duel;
    const auto unit = unitState();
    const proto::Bytes bytes = unitStream(1'000'001, 100, unit);
    // Peer 1 sends, since it instantiated the units the stream names.
    for (auto _ : state) duel.core.receive(1, Channel::Stream, bytes, 0);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RouteUnitStream);

}  // namespace
