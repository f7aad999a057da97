#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace kf::server {

// How long the datagrams a shard relayed waited inside it, from when the shard
// could first have seen them to the flush that sent the answers: counts in
// buckets that double from 50 microseconds. Summed over shards, read as
// percentiles and as a histogram.
class RelayTimes {
public:
    static constexpr std::size_t kBuckets = 16;  // the last one holds everything over 0.8 s

    // Upper bound of bucket i in microseconds (the last is unbounded).
    static std::uint64_t bucketLimitMicros(std::size_t i) { return std::uint64_t{50} << i; }

    void add(std::uint64_t micros, std::uint64_t count = 1);
    // The bucket limit under which that share (0..1) of the times fall; 0 when empty.
    std::uint64_t percentileMicros(double share) const;
    std::uint64_t count() const;
    std::uint64_t inBucket(std::size_t i) const { return counts_[i]; }
    std::uint64_t sumMicros() const { return sumMicros_; }

    RelayTimes& operator+=(const RelayTimes& other);

private:
    std::array<std::uint64_t, kBuckets> counts_{};
    std::uint64_t sumMicros_ = 0;
};

}  // namespace kf::server
