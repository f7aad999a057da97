#pragma once
#include <cstdint>

namespace kf::net {

// Fires a given number of times per second of caller time, counted in integer
// microseconds so that, say, 30 per second at 60 frames per second fires on
// every second frame without drifting. A long frame fires once, not in a burst.
class RateTimer {
public:
    explicit RateTimer(int perSecond) { setRate(perSecond); }

    void setRate(int perSecond);
    int rate() const { return rate_; }
    bool advance(std::int64_t elapsedMicros);

private:
    int rate_ = 1;
    std::int64_t intervalMicros_ = 1'000'000;
    std::int64_t accumulated_ = 0;
};

}  // namespace kf::net
