#pragma once
#include <vector>

#include "platform/net/NetTypes.h"

namespace kf::net {

// Collects one object's state stream values, in the order the readers expect them.
class StreamWriter {
public:
    void write(WireValue value) { values_.push_back(std::move(value)); }
    const std::vector<WireValue>& values() const { return values_; }

private:
    std::vector<WireValue> values_;
};

}  // namespace kf::net
