#pragma once
#include <cstdint>
#include <string>

#include "server/core/host/ServerStatus.h"

namespace kf::server {

// The server's periodic one-line report: rooms, players, message rates and the
// connection requests the gate refused, since the previous line.
class StatusLine {
public:
    std::string next(const ServerStatus& status, double elapsedSeconds);

private:
    CoreStats last_;
    GateStats lastGate_;
};

}  // namespace kf::server
