/*
 * Running totals that the room core raises as messages and cut-offs happen.
 */
#pragma once
#include <cstdint>

namespace kf::server {

struct CoreStats {
    std::uint64_t messagesIn = 0;
    std::uint64_t messagesOut = 0;
    std::uint64_t messagesDropped = 0;
    std::uint64_t peersCutOff = 0;
};

}  // namespace kf::server
