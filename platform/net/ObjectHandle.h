#pragma once
#include <cstdint>

namespace kf::net {

// The engine's reference to a scene object, opaque to the multiplayer client.
struct ObjectHandle {
    std::uint64_t value = 0;

    explicit operator bool() const { return value != 0; }
    bool operator==(const ObjectHandle&) const = default;
};

}  // namespace kf::net
