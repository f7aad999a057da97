/*
 * Gathers bits from the bottom of a byte up: 1 and then 3, two bits each, make 0b1101.
 */
#include "protocol/BitWriter.h"

namespace kf::proto {

void BitWriter::write(std::uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
        pending_ |= ((value >> i) & 1u) << pendingBits_;
        if (++pendingBits_ == 8) {
            out_.u8(static_cast<std::uint8_t>(pending_));
            pending_ = 0;
            pendingBits_ = 0;
        }
    }
}

void BitWriter::finish() {
    // Fields ending on a byte boundary need no padding byte.
    if (pendingBits_ > 0) out_.u8(static_cast<std::uint8_t>(pending_));
    pending_ = 0;
    pendingBits_ = 0;
}

}  // namespace kf::proto
