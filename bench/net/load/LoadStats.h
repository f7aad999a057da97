#pragma once
#include <cstdint>
#include <vector>

namespace kf::bench {

// What one load thread saw during the measured window.
struct LoadStats {
    std::uint64_t callsSent = 0;
    std::uint64_t streamsSent = 0;
    std::uint64_t callsReceived = 0;
    std::uint64_t streamsReceived = 0;
    std::uint64_t unitStatesReceived = 0;
    std::uint64_t datagramsToServer = 0;    // ENet datagrams, acknowledgements and pings included
    std::uint64_t datagramsFromServer = 0;
    std::vector<std::uint32_t> callLatencyMicros;
    std::vector<std::uint32_t> streamLatencyMicros;

    void add(const LoadStats& other);
};

// The q-quantile (0..1) of the samples, in microseconds; sorts them.
double quantileMicros(std::vector<std::uint32_t>& samples, double q);

}  // namespace kf::bench
