#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/net/NetTypes.h"
#include "protocol/CompactValue.h"

namespace kf::net {

// What this player last sent on one of its objects' state streams, so that a
// value that stays the same goes out as a repeat instead of whole.
//
// A value is repeated only once it was the same in the two ticks before: a
// receiver that lost either of those packets still holds it, so one lost packet
// never leaves a receiver with a stale value past the next one. After a longer
// outage, or for a receiver that missed an object's first ticks, every value goes
// out whole on every kTicksPerRefresh-th tick of that object (objects take their
// turns on different ticks, so that no tick carries them all).
class SentStream {
public:
    static constexpr int kTicksPerRefresh = 4;

    // Turns into repeats the values that may be repeated this tick.
    void markRepeats(std::uint16_t tick, NetworkId id, std::vector<proto::CompactValue>& values);
    // The object wrote nothing this tick, or what it wrote was not sent.
    void forget() { lastTick_.reset(); }

private:
    struct Sent {
        proto::CompactValue value;  // whole
        int ticks = 0;              // ticks in a row, up to the last, it went out
    };

    std::optional<std::uint16_t> lastTick_;
    std::vector<Sent> sent_;
};

}  // namespace kf::net
