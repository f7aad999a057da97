#pragma once
#include <cstddef>
#include <cstdint>

#include "link/TokenBucket.h"

namespace kf::server {

// Per-peer limits. A duel player sends about 35 messages and a few kilobytes a
// second, so these leave a wide margin for bursts.
struct RateLimits {
    double messagesPerSecond = 240.0;
    double messageBurst = 480.0;
    double bytesPerSecond = 256.0 * 1024.0;
    double byteBurst = 512.0 * 1024.0;
    // Messages over the limit are dropped; a peer that keeps it up is cut off
    // after this many drops (forgiven again at the second rate).
    double floodTolerance = 240.0;
    double floodForgivenessPerSecond = 24.0;
};

enum class Admission { Accept, Drop, Disconnect };

class FloodGuard {
public:
    FloodGuard(const RateLimits& limits, std::uint64_t nowMs);

    Admission admit(std::size_t bytes, std::uint64_t nowMs);

private:
    link::TokenBucket messages_;
    link::TokenBucket bytes_;
    link::TokenBucket tolerance_;
};

}  // namespace kf::server
