#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/net/NetTypes.h"
#include "protocol/CompactValues.h"

namespace kf::net {

// The last values this player read from one object's state stream, from which
// the repeats of its later entries are filled in (see SentStream).
class ReceivedStream {
public:
    // The entry's values with its repeats filled in; none when a repeat cannot be
    // filled because this player got neither of the sender's two ticks before (or
    // they held other types): the entry is skipped as if lost, until one comes whole.
    std::optional<std::vector<WireValue>> take(std::uint16_t tick, std::span<const proto::StreamValue> values);

private:
    bool canFill(std::uint16_t tick, std::span<const proto::StreamValue> values) const;

    std::optional<std::uint16_t> tick_;
    std::vector<WireValue> values_;
};

}  // namespace kf::net
