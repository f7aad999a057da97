#pragma once
#include "platform/net/DisconnectCause.h"
#include "platform/net/NetTypes.h"
#include "platform/net/Player.h"
#include "protocol/ServerMessages.h"

namespace kf::net {

// Notices of the multiplayer client, delivered from poll() on the main loop.
// Override what a component handles; a listener may remove itself (or others)
// while a notice is being delivered.
class NetworkListener {
public:
    virtual ~NetworkListener() = default;

    virtual void onConnectedToMaster() {}
    virtual void onDisconnected(DisconnectCause /*cause*/) {}
    virtual void onJoinRandomFailed() {}
    virtual void onCreateRoomFailed(proto::RoomRefusal /*reason*/) {}
    virtual void onJoinedRoom() {}
    virtual void onPlayerEntered(const Player& /*player*/) {}
    virtual void onPlayerLeft(const Player& /*player*/) {}
    virtual void onMasterClientSwitched(const Player& /*newMaster*/) {}
    virtual void onLeftRoom() {}
    // The room refused an object this player created: it is gone here and nobody else saw it.
    virtual void onCreationRefused(NetworkId /*id*/, proto::CreationRefusal /*reason*/) {}
    // The player's connection dropped; the server keeps its seat for graceSeconds.
    virtual void onPlayerAway(const Player& /*player*/, double /*graceSeconds*/) {}
    // The player is back in its kept seat.
    virtual void onPlayerReturned(const Player& /*player*/) {}
    // No seat was kept for this player's rejoin: it is on the server, in no room.
    virtual void onRejoinFailed() {}
    // The answer to findKeptSeat: seconds the seat is kept still, 0 when none is.
    virtual void onKeptSeatFound(double /*secondsLeft*/) {}
    // No seat behind the private room's code this player gave.
    virtual void onPrivateJoinFailed(proto::PrivateJoinRefusal /*reason*/) {}
    // This player's private room closed unjoined; onLeftRoom follows.
    virtual void onPrivateRoomExpired() {}
};

}  // namespace kf::net
