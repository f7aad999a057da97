/*
 * Sorts waiting times into doubling buckets and reads percentiles back as bucket limits, so an
 * answer is as coarse as its bucket.
 */
#include "server/core/host/RelayTimes.h"

#include <cmath>
#include <numeric>

namespace kf::server {

void RelayTimes::add(std::uint64_t micros, std::uint64_t count) {
    // A time equal to a limit stays below it: 50 lands in bucket 0, 51 in bucket 1.
    std::size_t bucket = 0;
    while (bucket + 1 < kBuckets && micros > bucketLimitMicros(bucket)) ++bucket;
    counts_[bucket] += count;
    sumMicros_ += micros * count;
}

std::uint64_t RelayTimes::count() const { return std::accumulate(counts_.begin(), counts_.end(), std::uint64_t{0}); }

std::uint64_t RelayTimes::percentileMicros(double share) const {
    const std::uint64_t total = count();
    if (total == 0) return 0;
    const auto wanted = static_cast<std::uint64_t>(std::ceil(share * double(total)));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < kBuckets; ++i) {
        seen += counts_[i];
        // A share of 0 makes wanted 0, which an empty first bucket would already satisfy without
        // the second test.
        if (seen >= wanted && seen > 0) return bucketLimitMicros(i);
    }
    return bucketLimitMicros(kBuckets - 1);
}

RelayTimes& RelayTimes::operator+=(const RelayTimes& other) {
    for (std::size_t i = 0; i < kBuckets; ++i) counts_[i] += other.counts_[i];
    sumMicros_ += other.sumMicros_;
    return *this;
}

}  // namespace kf::server
