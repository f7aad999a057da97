/*
 * Records which object ids went out under each tick and part, and turns acknowledgements into the
 * base for later ticks. acknowledge() hands back a message's ids and may move newest_ forward,
 * which baseFor() offers while it is recent enough.
 */
#include "platform/net/StreamAcks.h"

#include <algorithm>

#include "platform/net/SentStream.h"

namespace kf::net {

namespace {

// How many ticks `tick` lies behind `now`, wrapping.
int ticksBehind(std::uint16_t tick, std::uint16_t now) { return static_cast<std::uint16_t>(now - tick); }

}  // namespace

std::optional<std::uint16_t> StreamAcks::baseFor(std::uint16_t tick) const {
    if (!newest_) return std::nullopt;
    const int behind = ticksBehind(*newest_, tick);
    if (behind < 1 || behind >= SentStream::kTicksKept) return std::nullopt;
    return newest_;
}

void StreamAcks::sent(std::uint16_t tick, std::uint8_t part, std::vector<NetworkId> ids) {
    std::erase_if(messages_, [&](const Message& m) { return ticksBehind(m.tick, tick) >= SentStream::kTicksKept; });
    messages_.push_back({tick, part, std::move(ids)});
}

std::vector<NetworkId> StreamAcks::acknowledge(std::uint16_t tick, std::uint8_t part) {
    const auto it = std::find_if(messages_.begin(), messages_.end(),
                                 [&](const Message& m) { return m.tick == tick && m.part == part; });
    if (it == messages_.end()) return {};
    std::vector<NetworkId> ids = std::move(it->ids);
    messages_.erase(it);
    // Acknowledgements can come out of order, so the signed difference lets only a later tick move
    // the base: 1 replaces 65535 (difference 2), but 65535 does not replace 1.
    if (!newest_ || static_cast<std::int16_t>(tick - *newest_) > 0) newest_ = tick;
    return ids;
}

void StreamAcks::forget() {
    messages_.clear();
    newest_.reset();
}

}  // namespace kf::net
