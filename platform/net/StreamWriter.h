#pragma once
#include <utility>
#include <variant>
#include <vector>

#include "platform/net/NetTypes.h"

namespace kf::net {

// Collects one object's state stream values, in the order the readers expect them.
class StreamWriter {
public:
    // A plain value is built in place: GCC 12 warns, wrongly, that a temporary
    // variant made from it and then copied may read its other alternatives uninitialised.
    template <proto::WireValueType T> void write(T value) {
        values_.emplace_back(std::in_place_type<T>, std::move(value));
    }
    void write(const WireValue& value) { values_.push_back(value); }
    const std::vector<WireValue>& values() const { return values_; }

private:
    std::vector<WireValue> values_;
};

}  // namespace kf::net
