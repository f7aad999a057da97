#pragma once
#include "protocol/DisconnectCode.h"

namespace kf::net {

enum class DisconnectCause {
    ClientRequest,      // this client disconnected
    ConnectFailed,      // no server answered
    ConnectionLost,     // the server stopped answering
    ServerShutdown,
    ProtocolViolation,  // the server refused what this client sent
    Flood,              // this client sent faster than the server allows
    VersionMismatch,    // client and server speak different protocol revisions
    ServerFull,         // the server has no free connection slot
    NoGreeting,         // the server heard no Hello from this client in time
};

const char* disconnectCauseName(DisconnectCause cause);

// The cause for a disconnect the server announced with code (None when it
// announced nothing: the connection timed out).
DisconnectCause causeFromCode(proto::DisconnectCode code, bool wasConnected);

}  // namespace kf::net
