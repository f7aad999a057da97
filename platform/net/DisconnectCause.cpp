/*
 * Words disconnect causes for people and translates the server's numeric codes into them. A code
 * that gives no reason is resolved by whether the connection had been established.
 */
#include "platform/net/DisconnectCause.h"

namespace kf::net {

const char* disconnectCauseName(DisconnectCause cause) {
    switch (cause) {
    case DisconnectCause::ClientRequest: return "disconnected by the game";
    case DisconnectCause::ConnectFailed: return "no room server answered";
    case DisconnectCause::ConnectionLost: return "connection to the room server lost";
    case DisconnectCause::ServerShutdown: return "the room server shut down";
    case DisconnectCause::ProtocolViolation: return "the room server refused a message";
    case DisconnectCause::Flood: return "sent messages faster than the room server allows";
    case DisconnectCause::VersionMismatch: return "the room server speaks another protocol version";
    case DisconnectCause::ServerFull: return "the room server is full";
    case DisconnectCause::NoGreeting: return "the room server heard no greeting in time";
    }
    return "unknown cause";
}

// ClientRequest and ServerFull never come from here; the transport raises those itself.
DisconnectCause causeFromCode(proto::DisconnectCode code, bool wasConnected) {
    using proto::DisconnectCode;
    switch (code) {
    case DisconnectCode::ServerShutdown: return DisconnectCause::ServerShutdown;
    case DisconnectCode::ProtocolViolation: return DisconnectCause::ProtocolViolation;
    case DisconnectCode::Flood: return DisconnectCause::Flood;
    case DisconnectCode::VersionMismatch: return DisconnectCause::VersionMismatch;
    case DisconnectCode::NoGreeting: return DisconnectCause::NoGreeting;
    // Neither code explains a loss from this client's side, so both fall through to the choice
    // below, as does a number outside the enum.
    case DisconnectCode::None:
    case DisconnectCode::ClientLeft: break;
    }
    // The same silence means two things: a server that was connected has been lost, while one that
    // never connected did not answer.
    return wasConnected ? DisconnectCause::ConnectionLost : DisconnectCause::ConnectFailed;
}

}  // namespace kf::net
