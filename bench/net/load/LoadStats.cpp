/*
 * Merges the counts of the load threads and picks quantiles from the latency samples. The samples
 * are joined, not averaged, so a quantile is taken over all threads at once.
 */
#include "bench/net/load/LoadStats.h"

#include <algorithm>

namespace kf::bench {

void LoadStats::add(const LoadStats& other) {
    callsSent += other.callsSent;
    streamsSent += other.streamsSent;
    callsReceived += other.callsReceived;
    streamsReceived += other.streamsReceived;
    unitStatesReceived += other.unitStatesReceived;
    datagramsToServer += other.datagramsToServer;
    datagramsFromServer += other.datagramsFromServer;
    callLatencyMicros.insert(callLatencyMicros.end(), other.callLatencyMicros.begin(), other.callLatencyMicros.end());
    streamLatencyMicros.insert(streamLatencyMicros.end(), other.streamLatencyMicros.begin(),
                               other.streamLatencyMicros.end());
}

double quantileMicros(std::vector<std::uint32_t>& samples, double q) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    // Rounds to the nearest rank: with 100 samples, 0.99 gives 98.51 and so index 98, while 1.0
    // gives the last one.
    const auto at = static_cast<std::size_t>(q * double(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

}  // namespace kf::bench
