#pragma once
#include <cstddef>
#include <cstdint>

#include "protocol/Channel.h"

namespace kf::proto {

// First byte of every message. Client-to-server types sit below 64, server-to-client above.
enum class MessageType : std::uint8_t {
    Hello = 1,
    JoinRandomRoom = 2,
    CreateRoom = 3,
    LeaveRoom = 4,
    SetNickname = 5,
    LoadScene = 6,
    Instantiate = 7,
    Remove = 8,
    Call = 9,
    Stream = 10,
    StreamAck = 13,
    KeepSeat = 16,
    Rejoin = 17,
    FindKeptSeat = 18,
    CreatePrivateRoom = 11,
    JoinPrivateRoom = 12,

    Welcome = 64,
    JoinRandomFailed = 65,
    CreateRoomFailed = 66,
    JoinedRoom = 67,
    PlayerEntered = 68,
    PlayerLeft = 69,
    NicknameChanged = 70,
    SceneChanged = 71,
    ObjectCreated = 72,
    ObjectRemoved = 73,
    CallDelivered = 74,
    StreamDelivered = 75,
    StreamAcked = 80,
    LeftRoom = 76,
    CreationRefused = 77,
    PlayerAway = 83,
    PlayerReturned = 84,
    RejoinFailed = 85,
    KeptSeat = 86,
    ObjectsPassed = 87,
    PrivateJoinFailed = 78,
    PrivateRoomExpired = 79,
    Redirect = 255,
};

enum class Direction : std::uint8_t { ToServer, ToClient };

// One row of the fixed message table: every message is checked against its row
// (direction, channel, whole length with the type byte) before a field is decoded.
struct MessageRow {
    MessageType type;
    Direction direction;
    Channel channel;
    std::size_t minBytes;
    std::size_t maxBytes;
    const char* name;
};

// The row for a raw type byte travelling in the given direction, or null.
const MessageRow* findMessageRow(std::uint8_t rawType, Direction direction);
const MessageRow& messageRow(MessageType type);

}  // namespace kf::proto
