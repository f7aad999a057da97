#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/net/NetTypes.h"
#include "protocol/CompactValue.h"

namespace kf::net {

// What this player sent on one of its objects' state streams in its last ticks,
// as the receiver reads it, and which of those ticks the receiver acknowledged:
// a value the receiver's reading of an acknowledged tick stands for goes out as
// a repeat of it, and one on the line through the readings of that tick and the
// tick before (a unit walking, a health running down) as its short residue from
// the line, whichever is shorter than the value whole.
//
// A repeat names a tick the receiver is known to hold: a lost packet never
// leaves the receiver unable to read a later one, and nothing needs sending
// whole again on a timer. A receiver that holds nothing (a joiner, a player back
// after a drop) has acknowledged nothing, so it gets every value whole.
class SentStream {
public:
    // Ticks of history kept: a base older than this is not used (StreamAcks).
    static constexpr int kTicksKept = 8;

    // Turns into repeats or predictions from the base tick the values (written,
    // and in their whole forms) that may take them, when this object's values of
    // the base tick (and for a prediction the tick before) were acknowledged;
    // remembers what the receiver will read as this tick's.
    void markRepeats(std::uint16_t tick, std::optional<std::uint16_t> base, std::span<const WireValue> written,
                     std::vector<proto::CompactValue>& values);
    // The receiver holds this object's values of the tick.
    void acknowledge(std::uint16_t tick);
    // The receiver holds none of them (it is new, or came back).
    void forgetAcknowledgements();

private:
    struct Tick {
        std::uint16_t tick = 0;
        bool acknowledged = false;
        std::vector<WireValue> readings;
    };

    const Tick* acknowledgedAt(std::uint16_t tick) const;

    std::vector<Tick> ticks_;  // oldest first, within kTicksKept of the newest
};

}  // namespace kf::net
