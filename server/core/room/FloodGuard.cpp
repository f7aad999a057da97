/*
 * Sorts each message into accept, drop or disconnect by drawing on three token buckets.
 */
#include "server/core/room/FloodGuard.h"

namespace kf::server {

FloodGuard::FloodGuard(const RateLimits& limits, std::uint64_t nowMs)
    : messages_(limits.messagesPerSecond, limits.messageBurst, nowMs),
      bytes_(limits.bytesPerSecond, limits.byteBurst, nowMs),
      tolerance_(limits.floodForgivenessPerSecond, limits.floodTolerance, nowMs) {}

Admission FloodGuard::admit(std::size_t bytes, std::uint64_t nowMs) {
    // A message refused by the first bucket is not charged for its bytes, because the second take
    // is skipped.
    if (messages_.take(1.0, nowMs) && bytes_.take(double(bytes), nowMs)) return Admission::Accept;
    return tolerance_.take(1.0, nowMs) ? Admission::Drop : Admission::Disconnect;
}

}  // namespace kf::server
