/*
 * Shrinks outgoing stream values by replacing them with repeats or residues against ticks the
 * receiver acknowledged. markRepeats() picks the form of each value and records what the receiver
 * will read; acknowledge() later flags that tick, which lets it serve as a base, and
 * forgetAcknowledgements() clears the flags so that values go out whole again.
 */
#include "platform/net/SentStream.h"

#include <algorithm>

namespace kf::net {

namespace {

// Wraps with the counter: against newest 3, tick 65533 is 6 behind and kept, while 65531 is 8
// behind and too old.
bool olderThanKept(std::uint16_t tick, std::uint16_t newest) {
    return static_cast<std::uint16_t>(newest - tick) >= SentStream::kTicksKept;
}

}  // namespace

void SentStream::markRepeats(std::uint16_t tick, std::optional<std::uint16_t> base, std::span<const WireValue> written,
                             std::vector<proto::CompactValue>& values) {
    const Tick* baseline = base && !olderThanKept(*base, tick) ? acknowledgedAt(*base) : nullptr;
    const Tick* before = baseline ? acknowledgedAt(static_cast<std::uint16_t>(*base - 1)) : nullptr;
    const int ahead = base ? static_cast<std::uint16_t>(tick - *base) : 0;
    std::vector<WireValue> readings;
    readings.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // History has to hold what the receiver decodes, not the value written, so that
        // predictions on both sides start from the same numbers.
        proto::WireReader whole(values[i].payload);
        WireValue reading = *proto::readCompactValue(whole, values[i].type, values[i].form);
        const bool inBase = baseline && i < baseline->readings.size();
        const bool inBefore = inBase && before && i < before->readings.size();
        if (inBase && proto::canRepeat(values[i].type) && proto::standsFor(baseline->readings[i], written[i])) {
            values[i] = proto::repeatOf(values[i].type);
            reading = baseline->readings[i];
        } else if (inBefore) {
            const auto predicted = proto::predictedValue(written[i], baseline->readings[i], before->readings[i], ahead);
            // On a tie the whole value stays, as it needs no history to be read.
            if (predicted && predicted->payload.size() < values[i].payload.size()) {
                proto::WireReader residue(predicted->payload);
                reading = *proto::resolvePredicted(values[i].type, proto::readResidue(residue, values[i].type),
                                                   baseline->readings[i], before->readings[i], ahead);
                values[i] = *predicted;
            }
        }
        readings.push_back(std::move(reading));
    }
    // The baseline pointers refer into ticks_, so old ticks are dropped only after the loop.
    std::erase_if(ticks_, [&](const Tick& t) { return t.tick == tick || olderThanKept(t.tick, tick); });
    ticks_.push_back({tick, false, std::move(readings)});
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
