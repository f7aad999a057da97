// keepfall-server: the standalone room server for online duels.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <thread>

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "server/app/OperatorOptions.h"
#include "server/app/StatusLine.h"
#include "server/core/ServerLog.h"
#include "server/core/host/ShardedServer.h"
#include "server/fleet/FleetDirectory.h"
#include "server/fleet/ServerRecord.h"
#include "server/ops/JsonLogFormatter.h"
#include "server/ops/MetricsPage.h"
#include "server/ops/MetricsServer.h"
#include "server/ws/WebSocketHost.h"

namespace {

// The handlers do nothing but set these flags, since little else may be done inside a signal
// handler. The main loop polls them and does the real work on its own thread.
volatile std::sig_atomic_t gStop = 0;
volatile std::sig_atomic_t gDrain = 0;

void requestStop(int) { gStop = 1; }
// The first SIGTERM drains; a second one stops at once.
void requestDrain(int) {
    // Tested before gDrain is set below; the other way round, the first signal would already stop
    // the server.
    if (gDrain) gStop = 1;
    gDrain = 1;
}

void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    // No further signals are blocked while a handler runs. The same struct then serves SIGTERM
    // with only the handler changed.
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = requestDrain;
    sigaction(SIGTERM, &action, nullptr);
}

// Every shard has stopped making matches and none is left running.
bool drained(const kf::server::ShardedServer& server) {
    // Having no rooms is not enough: a shard that has not yet taken up the drain could still open
    // one, so its draining flag must be set too.
    const auto shards = server.shardStatuses();
    return std::all_of(shards.begin(), shards.end(),
                       [](const kf::server::ServerStatus& s) { return s.draining && s.rooms == 0; });
}

}  // namespace

int main(int argc, char** argv) {
    kf::server::ServerConfig config;
    // Stays null until the server is constructed below. The fleet's record callback dereferences
    // it, so it must not run before that.
    const kf::server::ShardedServer* running = nullptr;  // for the fleet's record, once it runs
    double statusSeconds = 10.0;
    // A shard a core: a player whose search, rejoin or room code lands on one shard
    // is moved to the shard that has its room, so players never see the shards.
    std::size_t shards = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 256);
    CLI::App app{"Keepfall room server: two-seat duel rooms over UDP"};
    app.add_option("--port", config.port, "UDP port; 0 picks a free one")->capture_default_str();
    app.add_option("--bind", config.bindAddress, "IPv4 address to listen on")->capture_default_str();
    app.add_option("--max-rooms", config.core.maxRooms, "rooms open at once, per shard")->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--max-peers", config.maxPeers, "connections at once, per shard")->capture_default_str()
        ->check(CLI::Range(std::size_t{1}, kf::server::kMaxEnetPeers));
    app.add_option("--peer-timeout", config.peerTimeoutMs, "milliseconds of silence before a peer counts as gone")
        ->capture_default_str()->check(CLI::Range(100u, 60000u));
    app.add_option("--greeting-timeout", config.core.greetingTimeoutMs,
                   "milliseconds a connection may stay without saying Hello")
        ->capture_default_str()->check(CLI::Range(std::uint64_t{100}, std::uint64_t{60000}));
    app.add_option("--handshake-timeout", config.handshakeTimeoutMs,
                   "milliseconds an unfinished connection handshake may hold a slot")
        ->capture_default_str()->check(CLI::Range(100u, 30000u));
    app.add_option("--batch", config.batchMicros, "microseconds a busy server gathers traffic between turns")
        ->capture_default_str()->check(CLI::Range(0u, 10000u));
    // The default is already clamped: hardware_concurrency() may return 0 when the count is
    // unknown, and that becomes one shard.
    app.add_option("--shards", shards, "room hosts, each on its own thread, sharing the port (default: the machine's cores)")
        ->capture_default_str()->check(CLI::Range(std::size_t{1}, std::size_t{256}));
    app.add_option("--status-interval", statusSeconds, "seconds between status lines")->capture_default_str()
        ->check(CLI::PositiveNumber);
    // The option is in seconds but the config in milliseconds, so it needs its own variable,
    // converted back after parsing: 30 becomes 30000.
    std::uint64_t rejoinGraceSeconds = config.core.rejoinGraceMs / 1000;
    app.add_option("--rejoin-grace", rejoinGraceSeconds, "seconds a dropped player's seat is kept for its return")
        ->capture_default_str()->check(CLI::Range(std::uint64_t{1}, std::uint64_t{600}));
    kf::server::OperatorOptions operatorOptions;
    kf::server::addOperatorOptions(app, operatorOptions);
    std::optional<std::uint16_t> webSocketPort;
    app.add_option("--ws-port", webSocketPort, "TCP port for browsers' WebSocket connections (plain ws://, TLS by a "
                                               "reverse proxy); 0 picks a free one; none: no WebSockets");
    // Fills the variables bound above, and returns from main on --help or a bad argument. Anything
    // that depends on an option has to come after it.
    CLI11_PARSE(app, argc, argv);
    // Every line in one form, from the first: each log made from now on takes it too.
    if (operatorOptions.logFormat == "json") spdlog::set_formatter(std::make_unique<kf::server::JsonLogFormatter>());
    config.core.rejoinGraceMs = rejoinGraceSeconds * 1000;

    // The standalone server's log is its output; inside the game it goes to standard error.
    spdlog::stdout_color_mt("room-server");

    // Writes out each line at info or above as it is logged, so a log read through a pipe does not
    // lag behind in a buffer.
    spdlog::flush_on(spdlog::level::info);
    kf::server::serverLog().flush_on(spdlog::level::info);
    installStopHandlers();

    // Before the server, which asks it on every shard's thread, and gone after it.
    std::optional<kf::server::FleetDirectory> fleet;
    if (!operatorOptions.fleet.empty()) {
        // Only built here, not started: its callback needs the server, and its own address is not
        // known until the port is bound.
        fleet.emplace(kf::server::FleetSettings{*kf::server::FleetUrl::parse(operatorOptions.fleet)},
                      [&] { return kf::server::serverRecord(*running, config.core.maxRooms); });
        // A plain pointer into the optional, so fleet must not be reset or emplaced again while
        // the server uses it.
        config.core.otherServers = &*fleet;
    }
    kf::server::ShardedServer::SideHostMaker webSockets;
    // Tests whether the option was given, not its value: port 0 still asks for WebSockets, on a
    // free port. Without the option the maker stays empty.
    if (webSocketPort) {
        webSockets = [port = *webSocketPort](kf::server::PeerSink& sink, const kf::server::ServerConfig& config) {
            return std::make_unique<kf::server::WebSocketHost>(sink, config, port);
        };
    }
    kf::server::ShardedServer server(config, shards, webSockets);
    running = &server;
    if (!server.start()) return 1;
    // Read after start(), because with --port 0 the real port exists only once the socket is
    // bound.
    const kf::server::ServerAddress self = operatorOptions.reachedAt(config.bindAddress, server.port());
    if (fleet && (self.host == "0.0.0.0" || self.host.empty())) {
        kf::server::serverLog().error("--fleet: other servers cannot send players to {}: give --public-address",
                                      self.host);
        return 1;
    }
    // By now running is set and the address is known, the two things the fleet's record depends
    // on.
    if (fleet) fleet->start(self);

    std::optional<kf::server::MetricsServer> metrics;
    if (const auto endpoint = operatorOptions.metricsEndpoint()) {
        // Gathers fresh figures on each call. Without a fleet the figures stay empty, which tells
        // metricsPage there is none to report. The references to server and fleet require both to
        // outlive this callback's use.
        metrics.emplace([&] {
            std::optional<kf::server::FleetFigures> figures;
            if (fleet) {
                figures = {fleet->reachable(), fleet->otherServers(), fleet->recordsRefused(),
                           fleet->serversWithWaitingRooms()};
            }
            return kf::server::metricsPage(server.shardStatuses(), server.shardDetails(), figures);
        });
        if (!metrics->start(endpoint->first, endpoint->second)) return 1;
    }

    using Clock = std::chrono::steady_clock;
    kf::server::StatusLine status;
    auto lastStatus = Clock::now();
    std::optional<Clock::time_point> drainUntil;
    // Looks at the flags about every 10 ms, which bounds how long a signal waits. A stop leaves
    // through the loop condition, a finished drain through the break; both reach the same shutdown
    // below.
    while (!gStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = Clock::now();
        // drainUntil being unset makes this happen once, however often the loop sees gDrain.
        if (gDrain && !drainUntil) {
            server.drain();
            // The clock counts in whole ticks, so fractional seconds need the cast: 2.5 becomes
            // 2500 ms from now.
            drainUntil = now + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(operatorOptions.drainSeconds));
            kf::server::serverLog().info("draining: no new matches; the running ones have {:.0f} s to end",
                                         operatorOptions.drainSeconds);
        }
        // Runs in the same pass that began the drain, so --drain-timeout 0 closes at once: the
        // deadline equals now.
        if (drainUntil && (drained(server) || now >= *drainUntil)) {
            // Asks again rather than blaming the deadline, so matches that ended just as time ran
            // out are still reported as ended.
            kf::server::serverLog().info(drained(server) ? "drained: every match has ended"
                                                         : "drain timed out: closing the matches still running");
            break;
        }
        // The time that really passed, not the nominal interval, goes to the status line: a pass
        // may come late, and the rates are divided by it.
        const double sinceStatus = std::chrono::duration<double>(now - lastStatus).count();
        if (sinceStatus >= statusSeconds) {
            kf::server::serverLog().info("{}", status.next(server.status(), sinceStatus));
            lastStatus = now;
        }
    }
    kf::server::serverLog().info("stopping");
    // Stops in reverse order of dependence: the metrics callback reads both fleet and server, and
    // the fleet's record callback reads the server, so the server goes last.
    if (metrics) metrics->stop();
    if (fleet) fleet->stop();
    server.stop();
    return 0;
}
