/*
 * Limits guesses with two token buckets, one for the connection and one for its address, both
 * created at the first guess. Connections are dropped by forget, addresses by prune once they have
 * been quiet long enough.
 */
#include "server/core/room/GuessGate.h"

#include <iterator>

namespace kf::server {

namespace {
// Turns limits per minute into the buckets' rate per second: 30 a minute becomes 0.5.
constexpr double kPerMinute = 1.0 / 60.0;
}

bool GuessGate::admit(PeerId peer, const std::string& address, std::uint64_t nowMs) {
    auto own = peers_.try_emplace(peer, limits_.guessesPerMinutePerPeer * kPerMinute, limits_.peerBurst, nowMs).first;
    auto shared = addresses_.try_emplace(address, AddressAllowance{
        link::TokenBucket(limits_.guessesPerMinutePerAddress * kPerMinute, limits_.addressBurst, nowMs), nowMs}).first;
    shared->second.lastGuessMs = nowMs;
    // The peer's own bucket is asked first, so a peer that has spent its allowance takes nothing
    // from others at the same address.
    return own->second.take(1.0, nowMs) && shared->second.guesses.take(1.0, nowMs);
}

void GuessGate::prune(std::uint64_t nowMs) {
    // The host calls this every turn; a look a second keeps the map small enough.
    if (nowMs < nextPruneMs_) return;
    nextPruneMs_ = nowMs + 1000;
    // Time to refill an empty bucket: a burst of 10 at 5 a minute takes 120 seconds. Forgetting an
    // address sooner would hand it a full allowance early.
    const double refillSeconds = limits_.addressBurst / (limits_.guessesPerMinutePerAddress * kPerMinute);
    const auto refillMs = static_cast<std::uint64_t>(refillSeconds * 1000.0);
    for (auto it = addresses_.begin(); it != addresses_.end();) {
        it = nowMs >= it->second.lastGuessMs + refillMs ? addresses_.erase(it) : std::next(it);
    }
}

}  // namespace kf::server
