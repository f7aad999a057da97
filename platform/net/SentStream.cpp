#include "platform/net/SentStream.h"

#include <algorithm>

namespace kf::net {

namespace {

bool olderThanKept(std::uint16_t tick, std::uint16_t newest) {
    return static_cast<std::uint16_t>(newest - tick) >= SentStream::kTicksKept;
}

}  // namespace

void SentStream::markRepeats(std::uint16_t tick, std::optional<std::uint16_t> base,
                             std::vector<proto::CompactValue>& values) {
    std::erase_if(ticks_, [&](const Tick& t) { return t.tick == tick || olderThanKept(t.tick, tick); });
    ticks_.push_back({tick, false, values});
    const Tick* baseline = base ? acknowledgedAt(*base) : nullptr;
    if (!baseline) return;
    for (std::size_t i = 0; i < values.size() && i < baseline->values.size(); ++i) {
        if (baseline->values[i] == values[i] && proto::canRepeat(values[i].type)) {
            values[i] = proto::repeatOf(values[i].type);
        }
    }
}

void SentStream::acknowledge(std::uint16_t tick) {
    for (Tick& t : ticks_) {
        if (t.tick == tick) t.acknowledged = true;
    }
}

void SentStream::forgetAcknowledgements() {
    for (Tick& t : ticks_) t.acknowledged = false;
}

const SentStream::Tick* SentStream::acknowledgedAt(std::uint16_t tick) const {
    const auto it = std::find_if(ticks_.begin(), ticks_.end(), [&](const Tick& t) { return t.tick == tick; });
    return it != ticks_.end() && it->acknowledged ? &*it : nullptr;
}

}  // namespace kf::net
