/*
 * Adds up elapsed microseconds and reports when an interval is full.
 */
#include "platform/net/RateTimer.h"

#include <algorithm>

namespace kf::net {

void RateTimer::setRate(int perSecond) {
    rate_ = std::clamp(perSecond, 1, 1000);
    // Rounds to the nearest microsecond: 30 per second gives 1000015 / 30 = 33333.
    intervalMicros_ = (1'000'000 + rate_ / 2) / rate_;
    accumulated_ = 0;  // a new rate starts a fresh interval
}

bool RateTimer::advance(std::int64_t elapsedMicros) {
    accumulated_ += elapsedMicros;
    if (accumulated_ < intervalMicros_) return false;
    accumulated_ -= intervalMicros_;
    // Drops a backlog of another whole interval or more.
    if (accumulated_ >= intervalMicros_) accumulated_ = 0;
    return true;
}

}  // namespace kf::net
