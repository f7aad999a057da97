#pragma once
#include <cstdint>

namespace kf::proto {

// Who runs a remote call. All includes the sender, which runs it locally at once.
enum class CallTarget : std::uint8_t {
    All = 0,
    Others = 1,
    MasterClient = 2,
};

inline constexpr std::uint8_t kCallTargetCount = 3;

const char* callTargetName(CallTarget target);

}  // namespace kf::proto
