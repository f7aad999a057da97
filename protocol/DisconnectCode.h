#pragma once
#include <cstdint>

namespace kf::proto {

// Carried with a transport-level disconnect so the other side can tell why.
enum class DisconnectCode : std::uint32_t {
    None = 0,
    ClientLeft = 1,
    ProtocolViolation = 2,
    Flood = 3,
    VersionMismatch = 4,
    ServerShutdown = 5,
    NoGreeting = 6,  // connected but sent no Hello in time
};

const char* disconnectCodeName(DisconnectCode code);

}  // namespace kf::proto
