#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "protocol/CompactValues.h"
#include "protocol/WireValue.h"

namespace kf::proto {

// Messages the room server sends to a client. They own their data: a client may
// hold them while its scene loads.

struct PlayerInfo {
    std::int32_t actor = 0;
    std::string nickname;

    bool operator==(const PlayerInfo&) const = default;
};

// Answer to Hello: the client is on the server and may look for a room.
struct Welcome {};

struct JoinRandomFailed {};

enum class RoomRefusal : std::uint8_t {
    ServerFull = 1,
    AlreadyInRoom = 2,
    InvalidSeatCount = 3,
};

const char* roomRefusalName(RoomRefusal reason);

struct CreateRoomFailed {
    RoomRefusal reason = RoomRefusal::ServerFull;
};

// Why the room refused an object a player asked for, under its creator's policy.
enum class CreationRefusal : std::uint8_t {
    TemplateNotAllowed = 1,
    NoCopyLeft = 2,
};

const char* creationRefusalName(CreationRefusal reason);

// Sent to the player whose Instantiate was refused: nobody else heard of the object.
struct CreationRefused {
    std::int32_t networkId = 0;
    CreationRefusal reason = CreationRefusal::TemplateNotAllowed;
};

// The room as the joining player finds it; its live objects follow as ObjectCreated.
struct JoinedRoom {
    std::string roomName;
    std::int32_t actor = 0;
    std::int32_t masterActor = 0;
    std::uint8_t maxPlayers = 0;
    std::string scene;  // empty until the master loads one through the room
    std::vector<PlayerInfo> players;
};

struct PlayerEntered {
    PlayerInfo player;
};

// masterActor is the room's master after the departure.
struct PlayerLeft {
    std::int32_t actor = 0;
    std::int32_t masterActor = 0;
};

struct NicknameChanged {
    PlayerInfo player;
};

struct SceneChanged {
    std::string scene;
};

struct ObjectCreated {
    std::int32_t networkId = 0;
    std::int32_t owner = 0;
    std::string templateName;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ObjectRemoved {
    std::int32_t networkId = 0;
};

struct CallDelivered {
    std::int32_t sender = 0;
    std::int32_t networkId = 0;
    std::string operation;
    std::vector<WireValue> args;
};

struct StreamData {
    std::int32_t networkId = 0;
    std::vector<StreamValue> values;
};

struct StreamDelivered {
    std::int32_t sender = 0;
    std::uint16_t tick = 0;  // the sender's stream tick
    std::vector<StreamData> entries;
    std::uint8_t part = 0;
    std::uint8_t baseAge = 0;
};

// A receiver's StreamAck, to the stream's sender, with the receiver's actor number.
struct StreamAcked {
    std::int32_t actor = 0;  // who received
    std::uint16_t tick = 0;
    std::uint8_t part = 0;
};

struct LeftRoom {};

// A player's connection dropped; its seat is kept for it for graceMs. masterActor
// is the room's master from now on (the one still here, if the master went).
struct PlayerAway {
    std::int32_t actor = 0;
    std::int32_t masterActor = 0;
    std::int32_t graceMs = 0;
};

// The player is back in its kept seat, with the same actor number.
struct PlayerReturned {
    std::int32_t actor = 0;
    std::int32_t masterActor = 0;
};

// No seat is kept for that secret (never kept, taken or run out).
struct RejoinFailed {};

// How long the seat kept for that secret is kept still, 0 when none is.
struct KeptSeat {
    std::int32_t graceLeftMs = 0;
};
// These objects of `fromActor` belong to `toActor` from now on, their ids
// unchanged: the room's authority passed from an away master to the player
// still here, or the seat of such a master was freed past its grace.
struct PassedObject {
    std::int32_t networkId = 0;
};
struct ObjectsPassed {
    std::int32_t fromActor = 0;
    std::int32_t toActor = 0;
    std::vector<PassedObject> objects;
};

// Why no seat was found behind a private room's code.
enum class PrivateJoinRefusal : std::uint8_t {
    NoSuchRoom = 1,      // no room has that code
    Expired = 2,         // its room closed: nobody had joined in time
    RoomFull = 3,
    TooManyGuesses = 4,  // this connection or its address tried too many codes lately
};

const char* privateJoinRefusalName(PrivateJoinRefusal reason);

struct PrivateJoinFailed {
    PrivateJoinRefusal reason = PrivateJoinRefusal::NoSuchRoom;
};

// The private room closed before anybody joined its creator; LeftRoom follows.
struct PrivateRoomExpired {};

// The search is answered on another server of the fleet: the client goes there and
// asks again. A port of 0 names no server.
struct Redirect {
    std::string host;
    std::uint16_t port = 0;

    bool operator==(const Redirect&) const = default;
};

using ServerMessage =
    std::variant<Welcome, JoinRandomFailed, CreateRoomFailed, JoinedRoom, PlayerEntered, PlayerLeft,
                 NicknameChanged, SceneChanged, ObjectCreated, ObjectRemoved, CallDelivered, StreamDelivered, StreamAcked,
                 LeftRoom, CreationRefused, PlayerAway, PlayerReturned, RejoinFailed, KeptSeat, PrivateJoinFailed,
                 PrivateRoomExpired, ObjectsPassed, Redirect>;

}  // namespace kf::proto
