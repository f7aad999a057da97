/*
 * Maps each disconnect code to fixed text through a switch without a default.
 */
#include "protocol/DisconnectCode.h"

namespace kf::proto {

const char* disconnectCodeName(DisconnectCode code) {
    switch (code) {
    case DisconnectCode::None: return "none";
    case DisconnectCode::ClientLeft: return "client left";
    case DisconnectCode::ProtocolViolation: return "protocol violation";
    case DisconnectCode::Flood: return "message flood";
    case DisconnectCode::VersionMismatch: return "protocol version mismatch";
    case DisconnectCode::ServerShutdown: return "server shutdown";
    case DisconnectCode::NoGreeting: return "no hello in time";
    }
    // Reached when the number matches no enumerator, for example 7 cast from a raw integer.
    return "unknown code";
}

}  // namespace kf::proto
