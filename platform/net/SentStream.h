#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/net/NetTypes.h"
#include "protocol/CompactValue.h"

namespace kf::net {

// What this player sent on one of its objects' state streams in its last ticks,
// and which of those ticks the receiver acknowledged, so that a value equal to
// the one of an acknowledged tick goes out as a repeat of it instead of whole.
//
// A repeat names a tick the receiver is known to hold: a lost packet never
// leaves the receiver unable to read a later one, and nothing needs sending
// whole again on a timer. A receiver that holds nothing (a joiner, a player back
// after a drop) has acknowledged nothing, so it gets every value whole.
class SentStream {
public:
    // Ticks of history kept: a base older than this is not used (StreamAcks).
    static constexpr int kTicksKept = 8;

    // Turns into repeats of the base tick's values those that are the same now,
    // when this object's values of the base tick were acknowledged; remembers the
    // values (whole) as this tick's.
    void markRepeats(std::uint16_t tick, std::optional<std::uint16_t> base, std::vector<proto::CompactValue>& values);
    // The receiver holds this object's values of the tick.
    void acknowledge(std::uint16_t tick);
    // The receiver holds none of them (it is new, or came back).
    void forgetAcknowledgements();

private:
    struct Tick {
        std::uint16_t tick = 0;
        bool acknowledged = false;
        std::vector<proto::CompactValue> values;  // whole
    };

    const Tick* acknowledgedAt(std::uint16_t tick) const;

    std::vector<Tick> ticks_;  // oldest first, within kTicksKept of the newest
};

}  // namespace kf::net
