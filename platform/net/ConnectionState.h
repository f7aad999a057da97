#pragma once

namespace kf::net {

enum class ConnectionState {
    Disconnected,
    Connecting,         // reaching the server and greeting it
    ConnectedToMaster,  // on the server, in no room
    Joining,            // a random join or a room creation is under way
    InRoom,
    Leaving,
    Disconnecting,
};

const char* connectionStateName(ConnectionState state);

}  // namespace kf::net
