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

#include "bench/net/wire/DuelRun.h"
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

// Both counts are running totals, so the later one comes first: the unsigned subtraction would
// wrap round if they were swapped. 9,000 bytes after 3,000 over 60 s gives 100 a second.
double perSecond(std::uint64_t after, std::uint64_t before, double seconds) {
    return static_cast<double>(after - before) / seconds;
}

// Decimal kilobits: 1,500 bytes/s is 12 kbit/s.
double kbit(double bytesPerSecond) { return bytesPerSecond * 8.0 / 1000.0; }

// Prints the figures counted per message and channel. Snapshot a is taken after the warm-up and b
// at the end of the battle; only their differences are used, so connecting and the first creations
// don't count towards the channel rates.
void reportMessages(int units, DuelRun& run, const Snapshot& a, const Snapshot& b) {
    const double s = run.measuredSeconds();
    const auto stream = static_cast<std::size_t>(Channel::Stream);
    const auto reliable = static_cast<std::size_t>(Channel::Reliable);
    const double sent = perSecond(b.master.sent[stream].bytes, a.master.sent[stream].bytes, s);
    const double relayed = perSecond(b.client.received[stream].bytes, a.client.received[stream].bytes, s);
    const double messages = perSecond(b.master.sent[stream].messages, a.master.sent[stream].messages, s);
    // Both directions are added up within each snapshot before subtracting, which gives one rate
    // for everything the player handles on this channel.
    const double masterOther = perSecond(b.master.sent[reliable].bytes + b.master.received[reliable].bytes,
                                         a.master.sent[reliable].bytes + a.master.received[reliable].bytes, s);
    const double clientOther = perSecond(b.client.sent[reliable].bytes + b.client.received[reliable].bytes,
                                         a.client.sent[reliable].bytes + a.client.received[reliable].bytes, s);
    const Alternatives& alt = run.alternatives();
    const double tickRate = alt.ticks / s;
    const FormCounts& forms = run.forms();
    std::printf("\n%d units (%.0f s of battle, %.2f units replaced a second)\n", units, s, run.replacementsPerSecond());
    std::printf("  stream, master to server          bytes/s datagrams/s  bytes/entry\n");
    // The three rows divide by the same entry count, so their bytes per entry compare directly.
    std::printf("    tagged, one message a tick     %8.0f  %10.1f  %11.1f\n", alt.taggedBytes / s,
                alt.taggedDatagrams / s, alt.taggedBytes / static_cast<double>(forms.entries));
    // Only a byte total is used for this form, so the datagram column gets a dash, padded to the
    // same width as the numbers.
    std::printf("    compact, no repeats            %8.0f  %10s  %11.1f\n", alt.compactBytes / s, "-",
                alt.compactBytes / static_cast<double>(forms.entries));
    // Here sent is already a rate, so it is multiplied by the seconds to get the total back: 1,200
    // bytes/s over 60 s is 72,000 bytes, and over 6,000 entries that makes 12 bytes each.
    std::printf("    compact, as sent               %8.0f  %10.1f  %11.1f\n", sent, messages,
                sent * s / static_cast<double>(forms.entries));
    std::printf("  relayed to the client: %.0f bytes/s; %.1f stream ticks/s\n", relayed, tickRate);
    // The leading 100.0 makes each division a floating-point one; whole-number counts divided
    // first would drop the fraction.
    std::printf("  values: %.1f %% repeats, %.1f %% predicted, %.1f %% raw (of %llu)\n", 100.0 * forms.repeats / forms.values,
                100.0 * forms.predicted / forms.values, 100.0 * forms.raw / forms.values,
                static_cast<unsigned long long>(forms.values));
    std::printf("  reliable channel (creations, removals, calls), sent + received: master %.0f, client %.0f bytes/s\n",
                masterOther, clientOther);
    const ReadFigures& reads = run.reads();
    std::printf("  client read %llu entries, %llu wrong; worst point %.2f mm off, worst rotation %.4f degrees\n",
                static_cast<unsigned long long>(reads.entries), static_cast<unsigned long long>(reads.wrong),
                reads.worstMetres * 1000.0, reads.worstDegrees);
}

// Prints what each player's socket carried, then estimates the same run with tagged streams by
// exchanging only the streams' share of the measured total.
void reportSocket(int units, DuelRun& run, const Snapshot& a, const Snapshot& b) {
    const double s = run.measuredSeconds();
    // Takes the earlier traffic first, the reverse of perSecond's own order.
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
    // The channel counters' bytes are topped up with one datagram header and one unreliable
    // command per stream message. The master's message rate serves for the client's side too, so
    // the relayed stream is taken to arrive in as many messages as were sent.
    const double headers = streamMessages * static_cast<double>(kDatagramHeader + kUnreliableCommand);
    const double masterSocket = total(a.masterSocket, b.masterSocket);
    const double clientSocket = total(a.clientSocket, b.clientSocket);
    const Alternatives& alt = run.alternatives();
    // Before: the same traffic but for the streams, which were tagged and fragmented.
    const double taggedStream = alt.taggedEnet / 2.0 / s;
    // With 5,000 bytes/s at the socket, 2,000 of them streams with headers, and 4,000 for the
    // tagged streams, the estimate is 7,000.
    const double masterBefore = masterSocket - (sentStream + headers) + taggedStream;
    // The client's side also pays the relay stamp, once for each tagged datagram; the master's
    // estimate has no such term.
    const double clientBefore = clientSocket - (relayedStream + headers) + taggedStream + proto::kRelayStampBytes * alt.taggedDatagrams / s;
    std::printf("\n%d units over ENet on loopback (%.0f s), at the socket, sent + received per player:\n", units, s);
    std::printf("  master %6.0f bytes/s = %5.1f kbit/s, %5.1f datagrams/s (before: about %5.1f kbit/s)\n",
                masterSocket, kbit(masterSocket), datagrams(a.masterSocket, b.masterSocket), kbit(masterBefore));
    std::printf("  client %6.0f bytes/s = %5.1f kbit/s, %5.1f datagrams/s (before: about %5.1f kbit/s)\n",
                clientSocket, kbit(clientSocket), datagrams(a.clientSocket, b.clientSocket), kbit(clientBefore));
    std::printf("  of which the unit and castle streams: %.0f bytes/s sent by the master, %.0f received by the client\n",
                sentStream + headers, relayedStream + headers);
}

// Time here is simulated: each frame moves the hub on by kFrame and nothing in the loops waits for
// a clock.
void runLoopback(int units, std::uint32_t seed, double seconds) {
    // Declared before the run, so it is destroyed after the run whose transports it made.
    net::LoopbackHub hub;
    DuelRun run(units, seed, [&] { return hub.makeTransport(); });
    if (!run.connect({"127.0.0.1", 1, "keepfall-wirebench", "local"}, [&] { hub.advance(kFrame); })) {
        std::printf("loopback duel did not start\n");
        return;
    }
    // Goes on until both hold: every unit has spawned and the warm-up time has passed. A large
    // battle may therefore warm up for longer than kWarmUpSeconds.
    for (double t = 0; !run.allSpawned() || t < kWarmUpSeconds; t += kFrame) {
        run.frame(false);
        hub.advance(kFrame);
    }
    // The baseline must be taken between the two loops, or warm-up traffic would be counted in the
    // rates.
    const Snapshot before = run.snapshot();
    for (double t = 0; t < seconds; t += kFrame) {
        run.frame(true);
        hub.advance(kFrame);
    }
    reportMessages(units, run, before, run.snapshot());
}

// Runs in real time, as the datagrams cross real sockets, so a battle lasts as long as the seconds
// asked for.
void runEnet(int units, std::uint32_t seed, double seconds) {
    server::ServerConfig config;
    // Port 0 lets the system pick a free port; server.port() below tells the clients which one it
    // was.
    config.port = 0;
    server::RoomServer server(config);
    if (!server.start()) {
        std::printf("no room server on loopback\n");
        return;
    }
    DuelRun run(units, seed, [] { return std::make_unique<net::EnetTransport>(); });
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    // The server has no thread of its own here and moves only when polled. The first poll takes in
    // what the frame just sent, the second what arrived during the sleep, before the next frame
    // runs.
    const auto pace = [&] {
        server.poll(0);
        // The deadline advances from the previous deadline and not from the present time, so a
        // late frame shortens the next sleep and the average rate holds.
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
    // Returns from main on a bad option or a help request, before any battle starts.
    CLI11_PARSE(app, argc, argv);
    // Client and server share this process but log separately, so both levels are set; without the
    // flag only errors and worse would mix with the printed tables.
    net::netLog().set_level(log ? spdlog::level::debug : spdlog::level::err);
    server::serverLog().set_level(log ? spdlog::level::debug : spdlog::level::err);
    for (const int units : unitCounts) {
        runLoopback(units, seed, seconds);
        if (enetSeconds > 0) runEnet(units, seed, enetSeconds);
    }
    return 0;
}
