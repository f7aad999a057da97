// keepfall-fleetplayers: a few hundred simulated duel players spread over the
// servers of a fleet, for scripts/fleet-sim. Each player's events go to the
// report (one JSON line a player) with wall-clock times.
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "bench/net/fleet/SimPlayer.h"
#include "link/EnetLibrary.h"
#include "platform/net/NetLog.h"

namespace {

// A volatile sig_atomic_t is the kind of object a signal handler may portably write.
volatile std::sig_atomic_t gStop = 0;
// Only raises the flag. The main loop reads it once a round and then falls through to writing the
// report, so an interrupted run still leaves one.
void requestStop(int) { gStop = 1; }

// Splits at commas, then each item at its last colon: "a:7000,b:7001" gives host a with port 7000
// and host b with port 7001. An item without a colon throws.
std::vector<kf::net::ConnectionSettings> parseServers(const std::string& list) {
    std::vector<kf::net::ConnectionSettings> servers;
    std::stringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        const auto colon = item.rfind(':');
        if (colon == std::string::npos) throw CLI::ValidationError("--servers", "HOST:PORT,HOST:PORT,...");
        servers.push_back({item.substr(0, colon), static_cast<std::uint16_t>(std::stoi(item.substr(colon + 1))),
                           "keepfall", "sim"});
    }
    return servers;
}

}  // namespace

int main(int argc, char** argv) {
    std::string serverList;
    int players = 200;
    double seconds = 60.0;
    double rampSeconds = 5.0;
    std::string reportPath = "fleet-players.jsonl";
    CLI::App app{"Simulated duel players for a fleet of keepfall-servers"};
    app.add_option("--servers", serverList, "HOST:PORT of every server, comma separated")->required();
    app.add_option("--players", players, "players in all, spread evenly over the servers")->capture_default_str()
        ->check(CLI::Range(2, 4000));
    app.add_option("--seconds", seconds, "how long they play")->capture_default_str()->check(CLI::Range(1.0, 3600.0));
    app.add_option("--ramp", rampSeconds, "seconds over which they start")->capture_default_str();
    app.add_option("--report", reportPath, "where each player's events go, a JSON line each")->capture_default_str();
    // On a parse error or a help request this macro returns from main with the matching exit code,
    // so nothing below runs.
    CLI11_PARSE(app, argc, argv);
    const auto servers = parseServers(serverList);
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);

    // Hundreds of players' connection lines would drown the report's.
    kf::net::netLog().set_level(spdlog::level::warn);
    // Declared before the players so that it is destroyed after them: their transports use ENet
    // until they are gone.
    kf::link::EnetLibrary enet;
    std::vector<std::unique_ptr<kf::bench::SimPlayer>> sim;
    using Clock = std::chrono::steady_clock;
    // Pacing uses the steady clock, which wall-clock adjustments cannot move; the players stamp
    // their events with the system clock.
    const auto start = Clock::now();
    auto last = start;
    while (!gStop && Clock::now() - start < std::chrono::duration<double>(seconds)) {
        const auto now = Clock::now();
        // The measured time, not the nominal 5 ms, so oversleeping doesn't slow the players'
        // timers.
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        const double elapsed = std::chrono::duration<double>(now - start).count();
        // Players start one after another over the ramp, each on its home server in turn.
        while (int(sim.size()) < players && elapsed >= rampSeconds * double(sim.size()) / double(players)) {
            // With 200 players and a 5 second ramp, player 40 is due at 5 * 40 / 200 = 1 second. A
            // late round starts everyone who is due by then. With three servers, ids 0 to 5 get
            // homes 0, 1, 2, 0, 1, 2.
            const int id = int(sim.size());
            sim.push_back(std::make_unique<kf::bench::SimPlayer>(id, servers, std::size_t(id) % servers.size()));
        }
        for (auto& player : sim) player->frame(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Written while the players still exist, so their teardown adds no events. A run stopped
    // during the ramp reports only the players that had started.
    std::ofstream report(reportPath);
    for (const auto& player : sim) report << player->report().dump() << '\n';
    std::cout << "fleet players: " << sim.size() << " players, report in " << reportPath << '\n';
    return 0;
}
