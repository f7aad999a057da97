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

#include "server/app/StatusLine.h"
#include "server/core/ServerLog.h"
#include "server/core/host/ShardedServer.h"
#include "server/ws/WebSocketHost.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void requestStop(int) { gStop = 1; }

void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    kf::server::ServerConfig config;
    double statusSeconds = 10.0;
    // One shard unless asked: a dropped player's seat is kept by the shard it sat on,
    // and a returning connection reaches another shard as often as not.
    std::size_t shards = 1;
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
    app.add_option("--shards", shards, "room hosts, each on its own thread, sharing the port; a dropped player can rejoin only through its own shard")
        ->capture_default_str()->check(CLI::Range(std::size_t{1}, std::size_t{256}));
    app.add_option("--status-interval", statusSeconds, "seconds between status lines")->capture_default_str()
        ->check(CLI::PositiveNumber);
    std::uint64_t rejoinGraceSeconds = config.core.rejoinGraceMs / 1000;
    app.add_option("--rejoin-grace", rejoinGraceSeconds, "seconds a dropped player's seat is kept for its return")
        ->capture_default_str()->check(CLI::Range(std::uint64_t{1}, std::uint64_t{600}));
    std::optional<std::uint16_t> webSocketPort;
    app.add_option("--ws-port", webSocketPort, "TCP port for browsers' WebSocket connections (plain ws://, TLS by a "
                                               "reverse proxy); 0 picks a free one; none: no WebSockets");
    CLI11_PARSE(app, argc, argv);
    config.core.rejoinGraceMs = rejoinGraceSeconds * 1000;
    if (shards > 1)
        spdlog::warn("{} shards: a dropped player's seat is kept on its own shard, so a rejoin that reaches another "
                     "shard is refused and the match breaks off after the grace",
                     shards);

    // The standalone server's log is its output; inside the game it goes to standard error.
    spdlog::stdout_color_mt("room-server");

    spdlog::flush_on(spdlog::level::info);
    kf::server::serverLog().flush_on(spdlog::level::info);
    installStopHandlers();

    kf::server::ShardedServer::SideHostMaker webSockets;
    if (webSocketPort) {
        webSockets = [port = *webSocketPort](kf::server::PeerSink& sink, const kf::server::ServerConfig& config) {
            return std::make_unique<kf::server::WebSocketHost>(sink, config, port);
        };
    }
    kf::server::ShardedServer server(config, shards, webSockets);
    if (!server.start()) return 1;

    using Clock = std::chrono::steady_clock;
    kf::server::StatusLine status;
    auto lastStatus = Clock::now();
    while (!gStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = Clock::now();
        const double sinceStatus = std::chrono::duration<double>(now - lastStatus).count();
        if (sinceStatus >= statusSeconds) {
            kf::server::serverLog().info("{}", status.next(server.status(), sinceStatus));
            lastStatus = now;
        }
    }
    kf::server::serverLog().info("stopping");
    server.stop();
    return 0;
}
