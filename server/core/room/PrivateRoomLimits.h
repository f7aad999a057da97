#pragma once
#include <cstdint>

namespace kf::server {

// How long a private room waits for its friend, and how many codes one may try.
// An address gets at most addressBurst + 10 * guessesPerMinutePerAddress = 220
// guesses in a room's 10 minutes, against 31^6 = 887,503,681 codes: a chance of
// 2.5e-7 of finding any one room, and under 1.3e-4 with the server's 512 rooms
// all private and waiting.
struct PrivateRoomLimits {
    std::uint64_t lifetimeMs = 10 * 60 * 1000;
    // One connection: a mistyped code or two, then a pause.
    double guessesPerMinutePerPeer = 6.0;
    double peerBurst = 5.0;
    // One address over all its connections, so reconnecting buys no guesses.
    double guessesPerMinutePerAddress = 20.0;
    double addressBurst = 20.0;
};

}  // namespace kf::server
