#pragma once
#include <cstdint>

namespace kf::link {

// A budget that refills at a steady rate up to a cap; it starts full.
class TokenBucket {
public:
    TokenBucket(double ratePerSecond, double capacity, std::uint64_t nowMs);

    // Takes amount if that much is there; otherwise takes nothing.
    bool take(double amount, std::uint64_t nowMs);

private:
    void refill(std::uint64_t nowMs);

    double ratePerMs_;
    double capacity_;
    double tokens_;
    std::uint64_t lastMs_;
};

}  // namespace kf::link
