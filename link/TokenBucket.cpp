/*
 * Refills lazily: take() first credits the time passed, then spends.
 */
#include "link/TokenBucket.h"

#include <algorithm>

namespace kf::link {

TokenBucket::TokenBucket(double ratePerSecond, double capacity, std::uint64_t nowMs)
    : ratePerMs_(ratePerSecond / 1000.0), capacity_(capacity), tokens_(capacity), lastMs_(nowMs) {}

bool TokenBucket::take(double amount, std::uint64_t nowMs) {
    refill(nowMs);
    if (tokens_ < amount) return false;
    tokens_ -= amount;
    return true;
}

void TokenBucket::refill(std::uint64_t nowMs) {
    // Without this, a clock reading older than the last would wrap the unsigned subtraction.
    if (nowMs <= lastMs_) return;
    // At 50 per second, 200 ms add 10.
    tokens_ = std::min(capacity_, tokens_ + double(nowMs - lastMs_) * ratePerMs_);
    lastMs_ = nowMs;
}

}  // namespace kf::link
