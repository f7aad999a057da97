/*
 * Formats one report from the difference between the server's running totals and the totals at the
 * previous call. Rooms, players and peers are shown as they stand, messages as rates, and the
 * other counters as plain increases. Each call replaces the remembered totals, so one StatusLine
 * serves one series of reports.
 */
#include "server/app/StatusLine.h"

#include <spdlog/fmt/fmt.h>

namespace kf::server {

std::string StatusLine::next(const ServerStatus& status, double elapsedSeconds) {
    const CoreStats& now = status.core;
    // Zero or negative time counts as one second, which keeps the division finite.
    const double seconds = elapsedSeconds > 0.0 ? elapsedSeconds : 1.0;
    // Subtracts as unsigned before converting, so totals must not go down between calls. From 1000
    // to 1500 in 10 s gives 50.
    const auto rate = [&](std::uint64_t current, std::uint64_t previous) { return double(current - previous) / seconds; };
    std::string line = fmt::format("rooms {}, players {}, peers {}, messages/s in {:.0f} out {:.0f}, dropped {}, cut off {}",
                                   status.rooms, status.players, status.peers,
                                   rate(now.messagesIn, last_.messagesIn), rate(now.messagesOut, last_.messagesOut),
                                   now.messagesDropped - last_.messagesDropped, now.peersCutOff - last_.peersCutOff);
    const GateStats& gate = status.gate;
    line += fmt::format(", connection requests refused: {} without cookie, {} full, {} deferred, {} repeated, "
                        "{} deferred for their address",
                        gate.requestsWithoutCookie - lastGate_.requestsWithoutCookie,
                        gate.refusedFull - lastGate_.refusedFull, gate.handshakesDeferred - lastGate_.handshakesDeferred,
                        gate.repeatsDropped - lastGate_.repeatsDropped,
                        gate.deferredForAddress - lastGate_.deferredForAddress);
    // Only after formatting: stored earlier, every difference above would be zero.
    last_ = now;
    lastGate_ = gate;
    return line;
}

}  // namespace kf::server
