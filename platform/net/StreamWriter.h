#pragma once
#include <vector>

#include "platform/net/NetTypes.h"

namespace kf::net {

// Collects one object's state stream values, in the order the readers expect them.
class StreamWriter {
public:
    // By reference: GCC 12 at -O3 warns of a maybe-uninitialised variant when
    // a value taken by value is moved in, at every caller that writes a plain value.
    void write(const WireValue& value) { values_.push_back(value); }
    const std::vector<WireValue>& values() const { return values_; }

private:
    std::vector<WireValue> values_;
};

}  // namespace kf::net
