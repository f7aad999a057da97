// keepfall-netload: many duel rooms of simulated players against one room server
// process on loopback, at the duel's rates. Reports the server's CPU per room,
// the messages it relays per second, and the relay latency.
#include <algorithm>
#include <optional>
#include <string>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <enet/enet.h>

#include "bench/net/load/LoadPlayer.h"
#include "bench/net/load/ServerChild.h"
#include "link/EnetLibrary.h"
#include "link/GateClient.h"
#include "protocol/ServerMessageCodec.h"

namespace {

using namespace kf;
using bench::Clock;
using bench::LoadPlayer;
using bench::LoadSettings;
using bench::LoadStats;

// The main thread steps through these in order in measure(). The load threads test just for
// Measure and Stop, so Setup, Warmup and Drain look the same to them: players keep sending and
// receiving, and measuring is false.
enum class Phase { Setup, Warmup, Measure, Drain, Stop };

// The state that the main thread and the load threads both touch while running, hence the atomics.
// The main thread writes phase and the load threads write the two counters; everything else a
// thread gathers stays in its own LoadStats until it ends.
struct Shared {
    std::atomic<Phase> phase{Phase::Setup};
    std::atomic<int> readyPlayers{0};
    std::atomic<int> lostPlayers{0};
};

// The host's datagrams when the measured window opened.
struct DatagramWindow {
    // Tells whether the baseline below is taken, so that countDatagrams, called on every pass,
    // acts once when measuring begins and once when it ends.
    bool open = false;
    std::uint64_t sent = 0, received = 0;
};

// What the load players send the server reaches it, and what they receive it
// sent: their datagrams are the server's, both ways.
void countDatagrams(const ENetHost& host, bool measuring, DatagramWindow& window, LoadStats& stats) {
    // ENet's totals run from the host's creation, so the window is a difference: with 5000 packets
    // sent at its opening and 12500 at its close, 7500 are added.
    if (measuring && !window.open) window = {true, host.totalSentPackets, host.totalReceivedPackets};
    if (!measuring && window.open) {
        stats.datagramsToServer += host.totalSentPackets - window.sent;
        stats.datagramsFromServer += host.totalReceivedPackets - window.received;
        window.open = false;
    }
}

// One thread's share of the rooms: both players of each, on one ENet host.
LoadStats runPlayers(int rooms, std::uint16_t port, const LoadSettings& settings, std::uint32_t seed, Shared& shared) {
    link::EnetLibrary enet;
    LoadStats stats;
    // A room takes two peers, so a share of 250 rooms needs 500.
    const auto peerCount = static_cast<std::size_t>(2 * rooms);
    // The null address makes a host that only connects out, and the two zeros leave its bandwidth
    // unlimited.
    ENetHost* host = enet_host_create(nullptr, peerCount, proto::kChannelCount, 0, 0);
    // A thread without a host returns empty stats. Its players never count as ready, so measure()
    // waits out the set-up limit and the program ends with exit code 2.
    if (!host) return stats;
    host->maximumPacketSize = proto::kMaxPacketBytes;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    // One cookie serves every player of the thread: they share the host's address. It
    // stays good for longer than the set-up takes.
    link::GateClient gate(*host);
    gate.ask(address);

    std::vector<LoadPlayer> players;
    players.reserve(peerCount);
    // A player stays ready once its units are made, so this marks who was already added to
    // readyPlayers; without it every pass would add the same player again.
    std::vector<bool> counted(peerCount, false);
    DatagramWindow window;

    while (shared.phase != Phase::Stop) {
        // Players arrive one after another, each once the last one's handshake is answered:
        // the server lets one cookie open one handshake at a time. Even players create rooms.
        gate.keepAsking();
        // Adds at most one player a pass. A null peer means the gate cannot connect yet, and the
        // next pass tries again with the same index.
        if (players.size() < peerCount) {
            if (ENetPeer* peer = gate.connect(proto::kChannelCount)) {
                const std::size_t i = players.size();
                // The player's index travels in the peer, so an event finds its player without a
                // search. An index also stays right if the vector moves its elements, which a
                // pointer would not.
                peer->data = reinterpret_cast<void*>(i);
                players.emplace_back(i % 2 == 0, peer, settings, seed + static_cast<std::uint32_t>(i));
            }
        }
        // Read once a pass, so the datagram count, the messages and the ticks of one pass agree on
        // whether they are measured, even if the main thread changes the phase meanwhile.
        const bool measuring = shared.phase == Phase::Measure;
        countDatagrams(*host, measuring, window, stats);
        ENetEvent event;
        // The first call does the network work and waits up to 1 ms for an event, or not at all
        // with spin. The later calls take events already queued, without waiting, until none is
        // left or an error gives a negative result.
        for (int result = enet_host_service(host, &event, settings.spin ? 0 : 1); result > 0; result = enet_host_check_events(host, &event)) {
            LoadPlayer& player = players[reinterpret_cast<std::size_t>(event.peer->data)];
            if (event.type == ENET_EVENT_TYPE_CONNECT) player.onConnected();
            // Counts in any phase, so connections lost during set-up or draining appear in the
            // report too.
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) ++shared.lostPlayers;
            // Just a receive event carries a packet, which the receiver must destroy; the other
            // kinds are done with here.
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const auto decoded = proto::decodeServerMessage({event.packet->data, event.packet->dataLength},
                                                            static_cast<proto::Channel>(event.channelID));
            // The arrival time is read for each message rather than once a pass, so a long batch
            // does not give its last messages a time that is too early. A message that does not
            // decode is dropped.
            if (decoded) player.onMessage(*decoded.message, Clock::now(), measuring, stats);
            enet_packet_destroy(event.packet);
        }
        const auto now = Clock::now();
        for (std::size_t i = 0; i < players.size(); ++i) {
            players[i].tick(now, measuring, stats);
            if (!counted[i] && players[i].ready()) {
                counted[i] = true;
                ++shared.readyPlayers;
            }
        }
        // Puts what the ticks queued on the wire now. Left to the next pass, the wait would be
        // counted as relay latency, since messages carry their send time.
        enet_host_flush(host);
    }
    enet_host_destroy(host);
    return stats;
}

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A whole of zero gives 0 rather than a division by zero, as when nothing was sent in the window.
double percent(std::uint64_t part, std::uint64_t whole) { return whole == 0 ? 0.0 : 100.0 * double(part) / double(whole); }

struct NetLoadOptions {
    int rooms = 1000;
    int threads = 4;
    std::size_t shards = 1;
    double seconds = 3.0;
    double warmup = 1.0;
    double setupLimit = 10.0;
    LoadSettings settings;
    std::string trafficFile;
};

// The exit code to stop with (after --help or a bad option), or nothing to go on.
std::optional<int> parseOptions(int argc, char** argv, NetLoadOptions& o) {
    CLI::App app{"Duel rooms of simulated players against one keepfall room server on loopback"};
    app.add_option("--rooms", o.rooms, "rooms, two players each")->capture_default_str()->check(CLI::Range(1, 8000));
    app.add_option("--seconds", o.seconds, "measured time")->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--warmup", o.warmup, "seconds of traffic before measuring")->capture_default_str();
    app.add_option("--setup-limit", o.setupLimit, "seconds to wait for every room to be seated")->capture_default_str();
    app.add_option("--shards", o.shards, "the server's shards, each on a thread of its own")->capture_default_str()
        ->check(CLI::Range(std::size_t{1}, std::size_t{64}));
    app.add_option("--threads", o.threads, "load threads")->capture_default_str()->check(CLI::Range(1, 64));
    app.add_option("--units", o.settings.units, "units per player, all in each stream packet")->capture_default_str()
        ->check(CLI::Range(1, 500));
    app.add_option("--calls", o.settings.callsPerSecond, "calls per second per player")->capture_default_str()
        ->check(CLI::Range(1, 200));
    app.add_option("--streams", o.settings.streamsPerSecond, "stream packets per second per player")
        ->capture_default_str()->check(CLI::Range(1, 60));
    app.add_flag("--spin", o.settings.spin,
                 "load threads poll without sleeping (on loopback a sleeping player's wake-up is charged to the "
                 "server's send)");
    app.add_option("--traffic", o.trafficFile,
                   "play back duels recorded by keepfall-duelrecord instead of --units, --calls and --streams");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as a ParseError too. exit() prints the text and returns the code, 0
        // for help, so the caller must test whether the optional holds a value and not whether the
        // code is zero.
        return app.exit(e);
    }
    // Gives each thread at least one room: 2 rooms on 4 threads become 2 threads.
    o.threads = std::min(o.threads, o.rooms);
    return std::nullopt;
}

server::ServerConfig serverConfig(int rooms) {
    server::ServerConfig config;
    // Port 0 lets the system pick a free one, which main reads back from the ServerChild.
    config.port = 0;
    // The limits hold per shard, and the kernel does not share the players out exactly evenly.
    config.maxPeers = std::min(server::kMaxEnetPeers, static_cast<std::size_t>(2 * rooms + 16));
    config.core.maxRooms = static_cast<std::size_t>(rooms + 16);
    config.peerTimeoutMs = 10'000;
    return config;
}

// What the server did in the measured window, and how the rooms were seated before it.
struct Window {
    // Players, not rooms: 2000 when 1000 rooms are full.
    int seated = 0;
    double setupSeconds = 0.0;
    double measured = 0.0;  // seconds
    double cpu = 0.0;       // the server's CPU seconds in the window
    double kernel = 0.0;    // of which in the kernel
    LoadStats total;        // every load thread's
};

// Each thread plays its share of the rooms until the phase is Stop.
std::vector<std::thread> startPlayers(const NetLoadOptions& o, std::uint16_t port, Shared& shared,
                                      std::vector<LoadStats>& results) {
    std::vector<std::thread> workers;
    for (int t = 0; t < o.threads; ++t) {
        // The remainder goes to the first threads, one room each: 10 rooms on 4 threads are shared
        // as 3, 3, 2 and 2.
        const int share = o.rooms / o.threads + (t < o.rooms % o.threads ? 1 : 0);
        // The options, the shared state and the results are held by reference and must outlive the
        // threads. Each thread writes its own slot of results, sized beforehand, so no lock is
        // needed; the loop's values are copied because they change or end before the thread does.
        workers.emplace_back([&o, &shared, &results, port, t, share] {
            // Thread t seeds its players from 1000t upwards, one seed each, so with 500 players a
            // thread, thread 1 uses 1000 to 1499. Seeds of different threads stay apart up to 1000
            // players a thread.
            results[static_cast<std::size_t>(t)] = runPlayers(share, port, o.settings, 1000u * t, shared);
        });
    }
    return workers;
}

// Waits for every player to be seated (or the limit), warms up, then measures the server's CPU over the window.
Window measure(const NetLoadOptions& o, const bench::ServerChild& server, Shared& shared) {
    Window w;
    const auto setupStart = Clock::now();
    // When the limit runs out the measurement goes on with the players seated so far; main shows
    // the shortfall in its exit code.
    while (shared.readyPlayers < 2 * o.rooms && Clock::now() - setupStart < std::chrono::duration<double>(o.setupLimit)) {
        sleepFor(0.01);
    }
    w.setupSeconds = std::chrono::duration<double>(Clock::now() - setupStart).count();
    w.seated = shared.readyPlayers;

    shared.phase = Phase::Warmup;
    sleepFor(o.warmup);
    const auto cpuBefore = server.cpuTime();
    const auto measureStart = Clock::now();
    shared.phase = Phase::Measure;
    sleepFor(o.seconds);
    // Both CPU readings are taken next to the phase changes, the second before Drain, so the
    // server's work while draining stays out of the figure.
    const auto cpuAfter = server.cpuTime();
    w.cpu = cpuAfter.total() - cpuBefore.total();
    w.kernel = cpuAfter.system - cpuBefore.system;
    // Takes the time that really passed, as a sleep may last longer than asked; the rates are
    // divided by this and not by the option.
    w.measured = std::chrono::duration<double>(Clock::now() - measureStart).count();
    // Gives each load thread time for a pass with measuring false, in which countDatagrams closes
    // its window. Going straight to Stop could end the loop with the window open and its datagrams
    // uncounted.
    shared.phase = Phase::Drain;
    sleepFor(0.2);
    shared.phase = Phase::Stop;
    return w;
}

void printLoad(const NetLoadOptions& o, const bench::DuelTraffic* traffic) {
    if (!traffic) {
        std::printf("keepfall-netload: %d rooms, %d players on %d load threads; per player %d calls/s and %d stream "
                    "packets/s of %d units\n",
                    o.rooms, 2 * o.rooms, o.threads, o.settings.callsPerSecond, o.settings.streamsPerSecond,
                    o.settings.units);
        return;
    }
    // Adds up the rates of the separate calls to give one figure for a player in that role.
    const auto calls = [](const bench::RoleTraffic& r) {
        double sum = 0.0;
        for (const auto& [name, rate] : r.callsPerSecond) sum += rate;
        return sum;
    };
    std::printf("keepfall-netload: %d rooms, %d players on %d load threads; the traffic of %d recorded duels "
                "(%.0f s of battle, %.1f units on the field): master %.2f calls/s, %.2f stream messages/s of "
                "%.0f bytes, %.2f units made/s; client %.2f calls/s\n",
                o.rooms, 2 * o.rooms, o.threads, traffic->duels, traffic->battleSeconds, traffic->unitsOnField,
                calls(traffic->master), traffic->master.streamMessagesPerSecond, traffic->master.streamMessageBytes,
                traffic->master.createsPerSecond, calls(traffic->client));
}

void printLatency(const char* label, std::vector<std::uint32_t>& micros) {
    std::printf("%s p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", label, bench::quantileMicros(micros, 0.50) / 1000.0,
                bench::quantileMicros(micros, 0.99) / 1000.0, bench::quantileMicros(micros, 1.0) / 1000.0);
}

void printWindow(int rooms, int lostPlayers, Window& w) {
    LoadStats& total = w.total;
    const double perSecond = 1.0 / w.measured;
    std::printf("set-up:        %d of %d players seated with their units in %.1f s; %d connections lost\n", w.seated,
                2 * rooms, w.setupSeconds, lostPlayers);
    std::printf("measured:      %.2f s\n", w.measured);
    // With 1.5 s of CPU in a 3 s window and 1000 rooms, this prints 50 % of one core and 500 us
    // per room per second. Several shards can take it above 100 %.
    std::printf("server CPU:    %.2f s = %.1f %% of one core (%.0f %% of it in the kernel); %.1f us of CPU per room "
                "per second\n",
                w.cpu, 100.0 * w.cpu * perSecond,
                percent(static_cast<std::uint64_t>(w.kernel * 1000), static_cast<std::uint64_t>(w.cpu * 1000)),
                1e6 * w.cpu * perSecond / rooms);
    // Counted where messages arrive, so this is what came through the server and not what was sent
    // to it. Unit states travel inside stream packets and are not added to the message total
    // again.
    std::printf("relayed:       %.0f calls/s + %.0f stream packets/s (%.0f unit states/s) = %.0f messages/s\n",
                double(total.callsReceived) * perSecond, double(total.streamsReceived) * perSecond,
                double(total.unitStatesReceived) * perSecond,
                double(total.callsReceived + total.streamsReceived) * perSecond);
    std::printf("datagrams:     %.0f to the server + %.0f from it per room per second\n",
                double(total.datagramsToServer) * perSecond / rooms, double(total.datagramsFromServer) * perSecond / rooms);
    std::printf("delivered:     calls %.1f %%, stream packets %.1f %% of those sent in the window\n",
                percent(total.callsReceived, total.callsSent), percent(total.streamsReceived, total.streamsSent));
    printLatency("relay latency: calls  ", total.callLatencyMicros);
    printLatency("               streams", total.streamLatencyMicros);
}

}  // namespace

int main(int argc, char** argv) {
    NetLoadOptions options;
    if (auto exit = parseOptions(argc, argv, options)) return *exit;
    // Lives in main until the threads are joined, because the settings that each player copies
    // hold just a pointer to it.
    std::optional<bench::DuelTraffic> traffic;
    if (!options.trafficFile.empty()) {
        traffic = bench::DuelTraffic::load(options.trafficFile);
        if (!traffic) return 1;
        options.settings.traffic = &*traffic;
    }
    bench::ServerChild server(serverConfig(options.rooms), options.shards);  // before any thread starts
    if (server.port() == 0) {
        std::fprintf(stderr, "the room server did not start\n");
        return 1;
    }
    Shared shared;
    std::vector<LoadStats> results(static_cast<std::size_t>(options.threads));
    std::vector<std::thread> workers = startPlayers(options, server.port(), shared, results);
    Window window = measure(options, server, shared);
    // A thread fills its slot of results as it ends, so the slots may be read after the joins and
    // not before.
    for (auto& worker : workers) worker.join();
    for (const auto& r : results) window.total.add(r);
    printLoad(options, traffic ? &*traffic : nullptr);
    printWindow(options.rooms, shared.lostPlayers.load(), window);
    // Exit code 0 means every player was seated, 2 that the figures come from fewer players than
    // asked for; 1 is used above when the traffic or the server fails to start.
    return window.seated == 2 * options.rooms ? 0 : 2;
}
