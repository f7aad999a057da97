#pragma once
#include <cstdint>

#include "protocol/WireWriter.h"

namespace kf::proto {

// Packs small fields into whole bytes, lowest bit first, for headers whose
// fields are a bit or two wide. finish() pads the last byte with zeros.
class BitWriter {
public:
    explicit BitWriter(WireWriter& out) : out_(out) {}

    // The lowest `bits` bits of value (at most 32).
    void write(std::uint32_t value, int bits);
    void finish();

private:
    WireWriter& out_;
    std::uint32_t pending_ = 0;
    int pendingBits_ = 0;
};

}  // namespace kf::proto
