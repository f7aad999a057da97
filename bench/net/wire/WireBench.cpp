// keepfall-wirebench: what a duel's state streams cost on the wire. Two players
// (the master owning every unit, as in the duel) over the in-process loopback and
// over ENet on the real loopback with an in-process room server; a scripted
// battle of 50 and 200 units streamed at 3 per second, with the duel's other
// traffic (unit creations and removals, a call or two a second each way).
// Reports bytes per second per player, before (the tagged encoding calls still
// use, one message a tick) and after (the compact stream encoding), and how far
// the values the client read lay from what the master wrote.
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "bench/net/wire/CountingTransport.h"
#include "bench/net/wire/DuelStreamScript.h"
#include "bench/net/wire/WireBridge.h"
#include "platform/net/EnetTransport.h"
#include "platform/localserver/LoopbackHub.h"
#include "platform/net/NetLog.h"
#include "platform/net/NetworkClient.h"
#include "server/core/ServerLog.h"
#include "server/core/host/RoomServer.h"
#include "protocol/ClientMessageCodec.h"
#include "protocol/PackedValues.h"
#include "protocol/StreamMessageWriter.h"

namespace {

using namespace kf;
using namespace kf::bench;
using net::NetworkClient;
using net::NetworkId;
using proto::Channel;
using proto::WireValue;

// One frame of script and client time. Both runs advance in these fixed steps, so the figures are
// per simulated second and do not depend on how fast the machine is.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kWarmUpSeconds = 4.0;
constexpr double kEffectSeconds = 2.0;
constexpr double kMasterCallEvery = 0.6;  // seconds: SetLocalState and kill notices
constexpr double kClientCallEvery = 0.7;  // move orders

// ENet's headers (enet/protocol.h): a datagram of unreliable commands only has a
// 2-byte header (peer id; no sent time), an unreliable command 8 bytes, a fragment 24.
constexpr std::size_t kDatagramHeader = 2;
// Together with the datagram header this makes 10 bytes on top of a message that fits one packet.
constexpr std::size_t kUnreliableCommand = 8;
constexpr std::size_t kFragmentCommand = 24;

// Estimates a message's size with ENet's headers, taking each command to travel in its own
// datagram. A message of two and a half times the packet limit needs 3 fragments, which add 3 * (2
// + 24) = 78 bytes.
std::size_t enetStreamBytes(std::size_t message) {
    if (message <= proto::kUnfragmentedPacketBytes) return message + kDatagramHeader + kUnreliableCommand;
    const std::size_t fragments = (message + proto::kUnfragmentedPacketBytes - 1) / proto::kUnfragmentedPacketBytes;
    return message + fragments * (kDatagramHeader + kFragmentCommand);
}

// Rounds up in the same way as enetStreamBytes, so the two agree: a message of exactly twice the
// limit is 2 datagrams, one byte more makes it 3.
std::size_t datagramsOf(std::size_t message) {
    return message <= proto::kUnfragmentedPacketBytes
               ? 1
               : (message + proto::kUnfragmentedPacketBytes - 1) / proto::kUnfragmentedPacketBytes;
}

// The encodings of one tick's entries that the client does not send, for comparison.
struct Alternatives {
    double taggedBytes = 0;     // before: every value with a type tag, id i32, one message
    // Holds both directions added together, so a reader that wants one direction has to halve it.
    double taggedEnet = 0;      // the same with ENet's fragment headers, sent and relayed
    double taggedDatagrams = 0;
    double compactBytes = 0;    // the compact encoding with no repeats, one message
    double ticks = 0;

    // Encodes one tick's entries in the two ways that are not sent and adds up the sizes. The
    // fields are sums over ticks; the reports divide them by seconds or by entries.
    void add(const std::vector<std::pair<NetworkId, std::vector<WireValue>>>& tick) {
        std::size_t tagged = 3;
        std::vector<proto::CompactBuffer> buffers;
        for (const auto& [id, values] : tick) {
            // The id takes 4 bytes and one more byte goes with each entry. Two entries that pack
            // to 20 bytes each give 3 + 2 * 25 = 53 bytes.
            tagged += 4 + 1 + proto::pack(values).bytes.size();
            buffers.push_back(proto::compactAll(proto::compactValues(values)));
        }
        proto::StreamUpdate update;
        // The views are taken only after the last buffer is in place, because a growing vector
        // would move the buffers out from under earlier views.
        for (std::size_t i = 0; i < tick.size(); ++i) update.entries.push_back({tick[i].first, buffers[i].view()});
        std::ranges::sort(update.entries, proto::fewerRunsFirst);
        taggedBytes += static_cast<double>(tagged);
        taggedEnet += static_cast<double>(enetStreamBytes(tagged) + enetStreamBytes(tagged + proto::kRelayStampBytes));
        taggedDatagrams += static_cast<double>(datagramsOf(tagged));
        compactBytes += static_cast<double>(proto::encode(update).size());
        ++ticks;
    }
};

// How the master's stream values travelled.
struct FormCounts {
    std::uint64_t values = 0;
    std::uint64_t repeats = 0;
    std::uint64_t raw = 0;
    std::uint64_t entries = 0;

    // Decodes a message the master sent and tallies the form of each value in it. The entries
    // counted here are also what the report divides by for its bytes per entry, for the encodings
    // not sent as well.
    void add(std::span<const std::uint8_t> message) {
        const auto decoded = proto::decodeClientMessage(message, Channel::Stream);
        if (!decoded) return;
        for (const auto& entry : std::get<proto::StreamUpdate>(*decoded.message).entries) {
            ++entries;
            for (std::size_t i = 0; i < entry.values.layout.count; ++i) {
                ++values;
                // The comparison adds 1 or 0, so a value in any other form raises just the total.
                repeats += entry.values.layout.forms[i] == proto::StreamForm::Repeat;
                raw += entry.values.layout.forms[i] == proto::StreamForm::Raw;
            }
        }
    }
};

// One end of the duel. The client is handed the address of the bridge, so a Player must stay where
// it was built; the bridge is declared first so that it is destroyed after the client.
struct Player {
    WireBridge bridge;
    std::unique_ptr<NetworkClient> client;
    CountingTransport* counting = nullptr;

    Player(WrittenStreams& written, std::unique_ptr<net::Transport> transport) : bridge(written) {
        auto wrapped = std::make_unique<CountingTransport>(std::move(transport));
        // Taken before the wrapper is moved into the client, which owns it from then on. The
        // pointer is for reading the counts and is good only while the client lives.
        counting = wrapped.get();
        client = std::make_unique<NetworkClient>(std::move(wrapped));
        client->setSceneBridge(&bridge);
    }
};

struct Snapshot {
    CountingTransport::Counts master, client;
    net::TransportTraffic masterSocket, clientSocket;
};

// One scripted duel between two players on a transport of the caller's choosing.
class DuelRun {
public:
    // The callbacks set here capture this, so a DuelRun must not be copied or moved. The order of
    // the members matters too: both players take a reference to written_, which is declared ahead
    // of them.
    DuelRun(int units, std::uint32_t seed, std::function<std::unique_ptr<net::Transport>()> makeTransport)
        : script_(units, seed), master_(written_, makeTransport()), client_(written_, makeTransport()) {
        master_.bridge.setSource([this](NetworkId id) { return streamOf(id); });
        master_.counting->watchSent([this](Channel channel, std::span<const std::uint8_t> bytes) {
            // The watcher also runs while connecting and warming up; the flag keeps those messages
            // out of the tally.
            if (measuring_ && channel == Channel::Stream) forms_.add(bytes);
        });
    }

    // Brings both players into one room, then populates it. The client tries to join only once the
    // master is in its room, so there is a room to find. Gives up with false after 60 * 30 = 1800
    // frames, which is 30 simulated seconds. The callback has to move the server or the hub along,
    // or no message would get through.
    bool connect(const net::ConnectionSettings& settings, const std::function<void()>& betweenFrames) {
        master_.client->connect(settings, "1");
        client_.client->connect(settings, "1");
        for (int frame = 0; frame < 60 * 30; ++frame) {
            if (master_.client->state() == net::ConnectionState::ConnectedToMaster) master_.client->createRoom(2);
            if (master_.client->inRoom() && client_.client->state() == net::ConnectionState::ConnectedToMaster) {
                client_.client->joinRandomRoom();
            }
            if (master_.client->players().size() == 2 && client_.client->inRoom()) return populate();
            poll();
            betweenFrames();
        }
        return false;
    }

    // Once true this stays true, because replace swaps an id within its slot and never shortens
    // the list.
    bool allSpawned() const { return unitIds_.size() == script_.units().size(); }

    // Advances the duel by one frame. The script moves and the calls are queued before poll, so
    // the streams written during it carry this frame's state. Until every unit exists the script
    // stands still and one unit is spawned instead.
    void frame(bool measuring) {
        measuring_ = measuring;
        time_ += kFrame;
        if (allSpawned()) {
            for (const std::size_t unit : script_.step(static_cast<float>(kFrame))) replace(unit);
        } else {
            spawnNextUnit();
        }
        if (allSpawned()) battleTime_ += kFrame;
        removeOldEffects();
        sendCalls();
        poll();
        // A frame in which no stream was written leaves thisTick empty and is not counted, so
        // ticks divided by seconds gives the true stream rate.
        if (measuring_ && !written_.thisTick.empty()) alternatives_.add(written_.thisTick);
        // Cleared in unmeasured frames as well; otherwise the first measured tick would take in
        // entries from the warm-up.
        written_.thisTick.clear();
        if (measuring_) ++measuredFrames_;
    }

    // The counters run from the start of the connection, so a single snapshot means little: the
    // reports subtract one taken after the warm-up from one taken at the end.
    Snapshot snapshot() const {
        return {master_.counting->counts(), client_.counting->counts(), master_.client->traffic(),
                client_.client->traffic()};
    }
    double measuredSeconds() const { return measuredFrames_ * kFrame; }
    const Alternatives& alternatives() const { return alternatives_; }
    const FormCounts& forms() const { return forms_; }
    const ReadFigures& reads() const { return client_.bridge.figures(); }
    // Both numbers start with the battle, not with the measurement, so this rate also covers what
    // is left of the warm-up once the units are there.
    double replacementsPerSecond() const { return replacements_ / battleTime_; }

private:
    // Fails if the master's castle got no id. That castle's id is kept because the calls of both
    // players go to it and its stream comes from the script; the client's castle is created and
    // then left alone.
    bool populate() {
        for (NetworkClient* c : {master_.client.get(), client_.client.get()}) {
            c->setSendRate(30);
            // At 60 frames a second this is one stream tick in about 20 frames.
            c->setStreamRate(3);
        }
        castle_ = master_.client->instantiate("Castle", {50, 0, 0}, {1, 0, 0, 0});
        client_.client->instantiate("Castle", {-50, 0, 0}, {1, 0, 0, 0});
        return castle_ != net::kNoNetworkId;
    }

    // One a frame, as the room server's message rate allows; the battle starts once all are there.
    void spawnNextUnit() { unitIds_.push_back(spawn(unitIds_.size())); }

    // Creates the networked object for a script slot, along with a short-lived effect and a call
    // that tells the other player the side. The id is entered in unitOf_ before the next poll, so
    // streamOf can answer for it from its first tick.
    NetworkId spawn(std::size_t unit) {
        const auto& u = script_.units()[unit];
        const NetworkId id = master_.client->instantiate("Unit", u.position, {1, 0, 0, 0});
        unitOf_[id] = unit;
        effects_.push_back({master_.client->instantiate("SpawnEffect", u.position, {1, 0, 0, 0}), time_});
        master_.client->rpc(id, "SetLocalState", proto::CallTarget::Others, {u.side < 0});
        return id;
    }

    // Gives a slot a new networked object after the script has put a fresh unit there. The script
    // must have stepped first, as spawn reads the new unit's position and side.
    void replace(std::size_t unit) {
        const NetworkId old = unitIds_[unit];
        effects_.push_back({master_.client->instantiate("DeathEffect", script_.units()[unit].position, {1, 0, 0, 0}), time_});
        master_.client->destroy(old);
        // From here streamOf has no values for the old id, and the slot is free to be mapped to
        // the new one.
        unitOf_.erase(old);
        unitIds_[unit] = spawn(unit);
        ++replacements_;
    }

    // Effects are appended with a clock that only moves forward, so the oldest is in front and the
    // loop can stop at the first one that is young enough.
    void removeOldEffects() {
        while (!effects_.empty() && time_ - effects_.front().second > kEffectSeconds) {
            master_.client->destroy(effects_.front().first);
            effects_.pop_front();
        }
    }

    // Sends each player's periodic call when its interval has passed. The timer restarts at the
    // current frame and not at the due time, so intervals stretch to whole frames and missed calls
    // are not made up.
    void sendCalls() {
        if (time_ - lastMasterCall_ >= kMasterCallEvery) {
            lastMasterCall_ = time_;
            master_.client->rpc(castle_, "ClientKillNotification", proto::CallTarget::Others, {std::string("Knight")});
        }
        // The order names four units, so it waits until four exist; with fewer than four units in
        // the run the client sends no orders.
        if (time_ - lastClientCall_ >= kClientCallEvery && unitIds_.size() >= 4) {
            lastClientCall_ = time_;
            // The ids are read from the slots each time, so an order after a replacement names the
            // new object and not the destroyed one.
            const std::vector<std::int32_t> selected(unitIds_.begin(), unitIds_.begin() + 4);
            client_.client->rpc(castle_, "MoveSelectedRPC", proto::CallTarget::MasterClient,
                                {glm::vec3(4.5f, 0.0f, -7.25f), selected});
        }
    }

    // Supplies the values for an object the master streams. An id that is neither the castle nor a
    // living unit, such as an effect's, yields nothing.
    std::optional<std::vector<WireValue>> streamOf(NetworkId id) const {
        if (id == castle_) return script_.castleStream();
        const auto it = unitOf_.find(id);
        if (it == unitOf_.end()) return std::nullopt;
        return script_.unitStream(it->second);
    }

    void poll() {
        master_.client->poll(kFrame);
        client_.client->poll(kFrame);
    }

    DuelStreamScript script_;
    WrittenStreams written_;
    Player master_;
    Player client_;
    NetworkId castle_ = net::kNoNetworkId;
    // Indexed by script slot, while unitOf_ maps back from id to slot. The two must change
    // together, as in spawn and replace.
    std::vector<NetworkId> unitIds_;
    std::map<NetworkId, std::size_t> unitOf_;
    std::deque<std::pair<NetworkId, double>> effects_;
    double time_ = 0.0;
    double battleTime_ = 0.0;
    double lastMasterCall_ = 0.0;
    double lastClientCall_ = 0.0;
    double replacements_ = 0;
    bool measuring_ = false;
    std::uint64_t measuredFrames_ = 0;
    Alternatives alternatives_;
    FormCounts forms_;
};

// The counters are unsigned, so the later snapshot must come first: swapped arguments would wrap
// round to a huge rate.
double perSecond(std::uint64_t after, std::uint64_t before, double seconds) {
    return static_cast<double>(after - before) / seconds;
}

double kbit(double bytesPerSecond) { return bytesPerSecond * 8.0 / 1000.0; }

// Prints the payload figures, counted above the transport and so without its headers. Snapshot a
// is from the start of the measurement and b from its end.
void reportMessages(int units, DuelRun& run, const Snapshot& a, const Snapshot& b) {
    const double s = run.measuredSeconds();
    const auto stream = static_cast<std::size_t>(Channel::Stream);
    const auto reliable = static_cast<std::size_t>(Channel::Reliable);
    const double sent = perSecond(b.master.sent[stream].bytes, a.master.sent[stream].bytes, s);
    const double relayed = perSecond(b.client.received[stream].bytes, a.client.received[stream].bytes, s);
    const double messages = perSecond(b.master.sent[stream].messages, a.master.sent[stream].messages, s);
    const double masterOther = perSecond(b.master.sent[reliable].bytes + b.master.received[reliable].bytes,
                                         a.master.sent[reliable].bytes + a.master.received[reliable].bytes, s);
    const double clientOther = perSecond(b.client.sent[reliable].bytes + b.client.received[reliable].bytes,
                                         a.client.sent[reliable].bytes + a.client.received[reliable].bytes, s);
    const Alternatives& alt = run.alternatives();
    const double tickRate = alt.ticks / s;
    const FormCounts& forms = run.forms();
    std::printf("\n%d units (%.0f s of battle, %.2f units replaced a second)\n", units, s, run.replacementsPerSecond());
    std::printf("  stream, master to server          bytes/s datagrams/s  bytes/entry\n");
    std::printf("    tagged, one message a tick     %8.0f  %10.1f  %11.1f\n", alt.taggedBytes / s,
                alt.taggedDatagrams / s, alt.taggedBytes / static_cast<double>(forms.entries));
    std::printf("    compact, no repeats            %8.0f  %10s  %11.1f\n", alt.compactBytes / s, "-",
                alt.compactBytes / static_cast<double>(forms.entries));
    // Multiplying the rate by the seconds gives back the total bytes, which are then shared among
    // the entries. The datagram column shows messages, taking each as one datagram.
    std::printf("    compact with repeats (sent)    %8.0f  %10.1f  %11.1f\n", sent, messages,
                sent * s / static_cast<double>(forms.entries));
    std::printf("  relayed to the client: %.0f bytes/s; %.1f stream ticks/s\n", relayed, tickRate);
    std::printf("  values: %.1f %% repeats, %.1f %% raw (of %llu)\n", 100.0 * forms.repeats / forms.values,
                100.0 * forms.raw / forms.values, static_cast<unsigned long long>(forms.values));
    std::printf("  reliable channel (creations, removals, calls), sent + received: master %.0f, client %.0f bytes/s\n",
                masterOther, clientOther);
    const ReadFigures& reads = run.reads();
    std::printf("  client read %llu entries, %llu wrong; worst point %.2f mm off, worst rotation %.4f degrees\n",
                static_cast<unsigned long long>(reads.entries), static_cast<unsigned long long>(reads.wrong),
                reads.worstMetres * 1000.0, reads.worstDegrees);
}

// Prints what crossed the sockets, headers and acknowledgements included, and estimates what the
// same duel would have cost with tagged streams.
void reportSocket(int units, DuelRun& run, const Snapshot& a, const Snapshot& b) {
    const double s = run.measuredSeconds();
    const auto total = [&](const net::TransportTraffic& x, const net::TransportTraffic& y) {
        return perSecond(y.bytesSent + y.bytesReceived, x.bytesSent + x.bytesReceived, s);
    };
    const auto datagrams = [&](const net::TransportTraffic& x, const net::TransportTraffic& y) {
        return perSecond(y.datagramsSent + y.datagramsReceived, x.datagramsSent + x.datagramsReceived, s);
    };
    const auto stream = static_cast<std::size_t>(Channel::Stream);
    const double sentStream = perSecond(b.master.sent[stream].bytes, a.master.sent[stream].bytes, s);
    const double streamMessages = perSecond(b.master.sent[stream].messages, a.master.sent[stream].messages, s);
    const double relayedStream = perSecond(b.client.received[stream].bytes, a.client.received[stream].bytes, s);
    // Each message is charged one 10-byte header, so 9 messages a second add 90 bytes/s. The same
    // figure serves for the client, on the assumption that each message is relayed as one.
    const double headers = streamMessages * static_cast<double>(kDatagramHeader + kUnreliableCommand);
    const double masterSocket = total(a.masterSocket, b.masterSocket);
    const double clientSocket = total(a.clientSocket, b.clientSocket);
    const Alternatives& alt = run.alternatives();
    // Before: the same traffic but for the streams, which were tagged and fragmented.
    const double taggedStream = alt.taggedEnet / 2.0 / s;
    // Only the stream's share is exchanged; the rest stays as measured. With 10000 bytes/s at the
    // socket, 3000 of stream, 90 of headers and 8000 tagged, the estimate is 10000 - 3090 + 8000 =
    // 14910.
    const double masterBefore = masterSocket - (sentStream + headers) + taggedStream;
    const double clientBefore = clientSocket - (relayedStream + headers) + taggedStream + proto::kRelayStampBytes * alt.taggedDatagrams / s;
    std::printf("\n%d units over ENet on loopback (%.0f s), at the socket, sent + received per player:\n", units, s);
    std::printf("  master %6.0f bytes/s = %5.1f kbit/s, %5.1f datagrams/s (before: about %5.1f kbit/s)\n",
                masterSocket, kbit(masterSocket), datagrams(a.masterSocket, b.masterSocket), kbit(masterBefore));
    std::printf("  client %6.0f bytes/s = %5.1f kbit/s, %5.1f datagrams/s (before: about %5.1f kbit/s)\n",
                clientSocket, kbit(clientSocket), datagrams(a.clientSocket, b.clientSocket), kbit(clientBefore));
    std::printf("  of which the unit and castle streams: %.0f bytes/s sent by the master, %.0f received by the client\n",
                sentStream + headers, relayedStream + headers);
}

void runLoopback(int units, std::uint32_t seed, double seconds) {
    // Declared before the run, so the hub outlives the transports it made.
    net::LoopbackHub hub;
    DuelRun run(units, seed, [&] { return hub.makeTransport(); });
    if (!run.connect({"127.0.0.1", 1, "keepfall-wirebench", "local"}, [&] { hub.advance(kFrame); })) {
        std::printf("loopback duel did not start\n");
        return;
    }
    // Both conditions must be met. At one spawn a frame 200 units take about 3.3 seconds, so the 4
    // seconds decide; 1000 units take about 16.7, and then the spawning does.
    for (double t = 0; !run.allSpawned() || t < kWarmUpSeconds; t += kFrame) {
        run.frame(false);
        hub.advance(kFrame);
    }
    // Taken after the warm-up, so the cost of joining and of the first spawns drops out when the
    // snapshots are subtracted.
    const Snapshot before = run.snapshot();
    for (double t = 0; t < seconds; t += kFrame) {
        run.frame(true);
        hub.advance(kFrame);
    }
    reportMessages(units, run, before, run.snapshot());
}

void runEnet(int units, std::uint32_t seed, double seconds) {
    server::ServerConfig config;
    // Port 0 lets the system pick a free one, which is why the players are given server.port()
    // after start and not a fixed number.
    config.port = 0;
    server::RoomServer server(config);
    if (!server.start()) {
        std::printf("no room server on loopback\n");
        return;
    }
    DuelRun run(units, seed, [] { return std::make_unique<net::EnetTransport>(); });
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    // Runs the server on this same thread, once for what the players have just sent and again
    // after the wait for what came in meanwhile. The deadline moves on by a fixed step from the
    // last deadline, so a late frame shortens the next wait and the average rate holds.
    const auto pace = [&] {
        server.poll(0);
        next += std::chrono::microseconds(static_cast<long>(kFrame * 1e6));
        std::this_thread::sleep_until(next);
        server.poll(0);
    };
    if (!run.connect({"127.0.0.1", server.port(), "keepfall-wirebench", "local"}, pace)) {
        std::printf("ENet duel did not start\n");
        return;
    }
    for (double t = 0; !run.allSpawned() || t < kWarmUpSeconds; t += kFrame) {
        run.frame(false);
        pace();
    }
    const Snapshot before = run.snapshot();
    // Counts frames and not the clock, but pace ties each frame to real time, so ten seconds here
    // take about ten seconds.
    for (double t = 0; t < seconds; t += kFrame) {
        run.frame(true);
        pace();
    }
    reportSocket(units, run, before, run.snapshot());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"What a duel's state streams cost on the wire"};
    double seconds = 60.0;
    double enetSeconds = 10.0;
    std::uint32_t seed = 1;
    std::vector<int> unitCounts{50, 200};
    app.add_option("--seconds", seconds, "battle seconds on the in-process loopback")->check(CLI::PositiveNumber);
    app.add_option("--enet-seconds", enetSeconds, "real seconds over ENet on loopback (0: skip)")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", seed, "the battle script's seed");
    app.add_option("--units", unitCounts, "unit counts to run")->check(CLI::Range(1, 1000));
    bool log = false;
    app.add_flag("--log", log, "the client's and the server's log lines, down to debug");
    // Returns from main at once on a bad option or a request for help, so nothing below runs with
    // unchecked values.
    CLI11_PARSE(app, argc, argv);
    // Only errors are logged by default, which keeps other log lines from mixing with the printed
    // report.
    net::netLog().set_level(log ? spdlog::level::debug : spdlog::level::err);
    server::serverLog().set_level(log ? spdlog::level::debug : spdlog::level::err);
    // Each count gets new players and a new script for either transport. The seed is the same, so
    // both play the same battle, for as long as each lasts.
    for (const int units : unitCounts) {
        runLoopback(units, seed, seconds);
        if (enetSeconds > 0) runEnet(units, seed, enetSeconds);
    }
    return 0;
}
