#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "link/TokenBucket.h"
#include "server/core/room/Outbox.h"
#include "server/core/room/PrivateRoomLimits.h"

namespace kf::server {

// Rations private-room code guesses per connection and per address.
class GuessGate {
public:
    explicit GuessGate(const PrivateRoomLimits& limits) : limits_(limits) {}

    // Takes one guess from the peer's and the address's allowance; false when either is spent.
    bool admit(PeerId peer, const std::string& address, std::uint64_t nowMs);
    void forget(PeerId peer) { peers_.erase(peer); }
    // Forgets the addresses whose allowance has filled up again: a new one is the same.
    void prune(std::uint64_t nowMs);

private:
    struct AddressAllowance {
        link::TokenBucket guesses;
        std::uint64_t lastGuessMs;
    };

    PrivateRoomLimits limits_;
    std::unordered_map<PeerId, link::TokenBucket> peers_;
    std::unordered_map<std::string, AddressAllowance> addresses_;
    std::uint64_t nextPruneMs_ = 0;
};

}  // namespace kf::server
