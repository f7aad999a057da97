/*
 * Unpacks fields lowest bit first, fetching a byte only once the previous one is used up.
 */
#include "protocol/BitReader.h"

namespace kf::proto {

std::uint32_t BitReader::read(int bits) {
    std::uint32_t value = 0;
    for (int i = 0; i < bits; ++i) {
        if (pendingBits_ == 0) {
            pending_ = in_.u8();
            pendingBits_ = 8;
        }
        value |= (pending_ & 1u) << i;
        pending_ >>= 1;
        --pendingBits_;
    }
    return value;
}

void BitReader::finish() {
    // The bits already read were shifted out, so only padding remains.
    if (pending_ != 0) in_.fail("stray header bits");
    pending_ = 0;
    pendingBits_ = 0;
}

}  // namespace kf::proto
