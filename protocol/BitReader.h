#pragma once
#include <cstdint>

#include "protocol/WireReader.h"

namespace kf::proto {

// Reads what a BitWriter packed, taking bytes from the reader as it needs them.
// finish() refuses padding that is not zero, so what is read writes back the same.
class BitReader {
public:
    explicit BitReader(WireReader& in) : in_(in) {}

    std::uint32_t read(int bits);
    void finish();

private:
    WireReader& in_;
    std::uint32_t pending_ = 0;
    int pendingBits_ = 0;
};

}  // namespace kf::proto
