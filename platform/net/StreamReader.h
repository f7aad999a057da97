#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/net/NetTypes.h"

namespace kf::net {

// Reads one object's stream values in order. A read of the wrong type, or past
// the end, returns a zero value and marks the reader failed; the client logs it.
class StreamReader {
public:
    explicit StreamReader(std::span<const WireValue> values) : values_(values) {}

    template <class T> T read();

    float readFloat() { return read<float>(); }
    std::int32_t readInt() { return read<std::int32_t>(); }
    bool readBool() { return read<bool>(); }
    std::string readText() { return read<std::string>(); }
    glm::vec3 readVector3() { return read<glm::vec3>(); }
    glm::quat readRotation() { return read<glm::quat>(); }
    std::vector<std::int32_t> readIntArray() { return read<std::vector<std::int32_t>>(); }

    bool hasMore() const { return next_ < values_.size(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void fail(WireType wanted);

    std::span<const WireValue> values_;
    std::size_t next_ = 0;
    std::string error_;
};

template <class T> T StreamReader::read() {
    if (failed()) return T{};
    if (next_ >= values_.size() || !std::holds_alternative<T>(values_[next_])) {
        fail(proto::WireTypeFor<T>::value);
        return T{};
    }
    return std::get<T>(values_[next_++]);
}

}  // namespace kf::net
