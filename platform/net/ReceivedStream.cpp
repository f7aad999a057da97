/*
 * Completes each incoming entry from the last one taken. A refused entry leaves the remembered
 * tick and values untouched, so later entries are still measured against the last one that was
 * complete.
 */
#include "platform/net/ReceivedStream.h"

namespace kf::net {

std::optional<std::vector<WireValue>> ReceivedStream::take(std::uint16_t tick,
                                                           std::span<const proto::StreamValue> values) {
    if (!canFill(tick, values)) return std::nullopt;
    std::vector<WireValue> filled;
    filled.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) filled.push_back(values[i].value ? *values[i].value : values_[i]);
    values_ = filled;
    tick_ = tick;
    return filled;
}

bool ReceivedStream::canFill(std::uint16_t tick, std::span<const proto::StreamValue> values) const {
    // The 16-bit cast keeps the distance right across wraparound: tick 1 after tick 65535 is 2
    // behind.
    const auto behind = static_cast<std::uint16_t>(tick - tick_.value_or(tick));
    const bool recent = tick_ && (behind == 1 || behind == 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].value) continue;
        if (!recent || i >= values_.size() || proto::wireTypeOf(values_[i]) != values[i].type) return false;
    }
    return true;
}

}  // namespace kf::net
