#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/net/NetTypes.h"
#include "protocol/CompactValues.h"

namespace kf::net {

// The values this player read from one object's state stream in the sender's
// last ticks, from which the repeats of later entries are filled in (see SentStream).
class ReceivedStream {
public:
    // The entry's values with its repeats filled in from the values read at the
    // base tick, and its predictions from those and the tick before's; none when
    // they cannot be (no base, this player read nothing of the object at those
    // ticks, other types there, or a prediction out of its type's range): the
    // entry is skipped as if lost, and its message not acknowledged. So is an entry of a tick no newer
    // than one already read.
    std::optional<std::vector<WireValue>> take(std::uint16_t tick, std::optional<std::uint16_t> base,
                                               std::span<const proto::StreamValue> values);

private:
    struct Tick {
        std::uint16_t tick = 0;
        std::vector<WireValue> values;
    };

    const Tick* readAt(std::uint16_t tick) const;

    std::vector<Tick> ticks_;  // oldest first, within SentStream::kTicksKept of the newest
};

}  // namespace kf::net
