#pragma once
#include <cstdint>

namespace kf::proto {

// Transport channels. Everything that must arrive, in order, goes on Reliable;
// state streams are superseded by the next packet and go on Stream.
enum class Channel : std::uint8_t {
    Reliable = 0,
    Stream = 1,
};

inline constexpr std::uint8_t kChannelCount = 2;

}  // namespace kf::proto
