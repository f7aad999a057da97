/*
 * Maps connection states to string literals, which callers must not free.
 */
#include "platform/net/ConnectionState.h"

namespace kf::net {

const char* connectionStateName(ConnectionState state) {
    switch (state) {
    case ConnectionState::Disconnected: return "disconnected";
    case ConnectionState::Connecting: return "connecting";
    case ConnectionState::ConnectedToMaster: return "connected to master";
    case ConnectionState::Joining: return "joining a room";
    case ConnectionState::InRoom: return "in a room";
    case ConnectionState::Leaving: return "leaving the room";
    case ConnectionState::Disconnecting: return "disconnecting";
    }
    // Reached only by a value outside the enum; without a default label, compilers can warn about
    // an unnamed new state.
    return "unknown state";
}

}  // namespace kf::net
