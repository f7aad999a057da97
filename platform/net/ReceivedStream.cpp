/*
 * Rebuilds full stream values from entries that may carry some of them only as repeats or
 * residues. take() looks up the base tick and the one before it through readAt(), fills in each
 * value, then stores the result so that later entries can build on it. A refused entry leaves the
 * history untouched.
 */
#include "platform/net/ReceivedStream.h"

#include <algorithm>

#include "platform/net/SentStream.h"

namespace kf::net {

std::optional<std::vector<WireValue>> ReceivedStream::take(std::uint16_t tick, std::optional<std::uint16_t> base,
                                                           std::span<const proto::StreamValue> values) {
    // A tick older than one already read would show an old value as new.
    if (!ticks_.empty() && static_cast<std::int16_t>(tick - ticks_.back().tick) <= 0) return std::nullopt;
    // The subtraction wraps with the counter: tick 2 with base 65534 is 4 apart, within the 8
    // kept.
    const bool kept = base && static_cast<std::uint16_t>(tick - *base) < SentStream::kTicksKept;
    const Tick* baseline = kept ? readAt(*base) : nullptr;
    const Tick* before = baseline ? readAt(static_cast<std::uint16_t>(*base - 1)) : nullptr;
    const int ahead = base ? static_cast<std::uint16_t>(tick - *base) : 0;
    std::vector<WireValue> filled;
    filled.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const proto::StreamValue& v = values[i];
        if (v.value) {
            filled.push_back(*v.value);
            continue;
        }
        if (!baseline || i >= baseline->values.size() || proto::wireTypeOf(baseline->values[i]) != v.type) {
            return std::nullopt;
        }
        if (!v.predicted) {
            filled.push_back(baseline->values[i]);
            continue;
        }
        // A repeat needs only the base tick, but a prediction needs both, and the earlier one may
        // not have been read.
        if (!before || i >= before->values.size()) return std::nullopt;
        auto predicted = proto::resolvePredicted(v.type, v.residue, baseline->values[i], before->values[i], ahead);
        if (!predicted) return std::nullopt;
        filled.push_back(std::move(*predicted));
    }
    // Erasing must wait until here, since baseline and before point into ticks_. At tick 20, tick
    // 12 goes and 13 stays.
    std::erase_if(ticks_, [&](const Tick& t) {
        return t.tick == tick || static_cast<std::uint16_t>(tick - t.tick) >= SentStream::kTicksKept;
    });
    ticks_.push_back({tick, filled});
    return filled;
}

const ReceivedStream::Tick* ReceivedStream::readAt(std::uint16_t tick) const {
    const auto it = std::find_if(ticks_.begin(), ticks_.end(), [&](const Tick& t) { return t.tick == tick; });
    return it != ticks_.end() ? &*it : nullptr;
}

}  // namespace kf::net
