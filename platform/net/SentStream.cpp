/*
 * Counts, value by value, how many consecutive ticks each was the same, and replaces long-standing
 * ones with repeats.
 */
#include "platform/net/SentStream.h"

namespace kf::net {

namespace {

// This tick and the two before it.
constexpr int kTicksBeforeRepeat = 3;

}  // namespace

void SentStream::markRepeats(std::uint16_t tick, NetworkId id, std::vector<proto::CompactValue>& values) {
    // The cast lets tick 0 follow 65535. After a gap or forget() every count restarts at 1.
    const bool follows = lastTick_ && static_cast<std::uint16_t>(*lastTick_ + 1) == tick;
    const std::uint32_t turn = (static_cast<std::uint32_t>(id) * 2654435761u) >> 24;  // spread by a multiplicative hash
    const bool refresh = (tick + turn) % kTicksPerRefresh == 0;
    std::vector<Sent> sent;
    sent.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool same = follows && i < sent_.size() && sent_[i].value == values[i];
        // Stores the whole value before it may be replaced below. Unchanged over ticks 10, 11 and
        // 12 it counts 1, 2, 3, so 12 is the first that may repeat.
        sent.push_back({values[i], same ? sent_[i].ticks + 1 : 1});
        if (!refresh && sent.back().ticks >= kTicksBeforeRepeat && proto::canRepeat(values[i].type)) {
            values[i] = proto::repeatOf(values[i].type);
        }
    }
    sent_ = std::move(sent);
    lastTick_ = tick;
}

}  // namespace kf::net
