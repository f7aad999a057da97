#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "protocol/CallTarget.h"
#include "protocol/CompactValues.h"
#include "protocol/PackedValues.h"
#include "protocol/ProtocolLimits.h"

namespace kf::proto {

// Messages a client sends to the room server. Texts and value lists are views:
// into the sender's own data when encoding, into the packet when decoded.
// None of them names its sender; the server knows who sent what.

struct Hello {
    std::uint16_t protocolVersion = kProtocolVersion;
    std::string_view appId;
    std::string_view gameVersion;
    std::string_view region;
    std::string_view nickname;
};

struct JoinRandomRoom {};

// Up to `liveCopies` objects of the template that one other player may hold at once.
struct CreationAllowance {
    std::string_view templateName;
    std::uint8_t liveCopies = 1;
};

// What the room's players other than its master may create. Open (the default),
// anything; restricted, only the templates listed, each up to its live copies.
// The master is never restricted: it is the room's authority.
struct CreationPolicy {
    bool restricted = false;
    std::vector<CreationAllowance> allowed;

    static CreationPolicy only(std::vector<CreationAllowance> allowed) { return {true, std::move(allowed)}; }
};

// True when no template is listed twice.
bool distinctTemplates(const std::vector<CreationAllowance>& allowed);

// With joinOpenRoom, the server seats the sender in an open room of its lobby if
// one has a free seat by the time it reads this, and makes a room only if none
// has: two players whose random joins both failed at once meet in one room.
// othersMayCreate holds for a room this makes, not for one it joins.
struct CreateRoom {
    std::uint8_t maxPlayers = kMaxSeats;
    bool joinOpenRoom = false;
    CreationPolicy othersMayCreate{};
};

// A two-seat room no random search ever fills: the server names it by a fresh
// code (JoinedRoom's room name), which the creator hands to the friend it is for.
struct CreatePrivateRoom {
    CreationPolicy othersMayCreate{};
};

// A seat in the private room of that code; the server rations the guesses.
struct JoinPrivateRoom {
    std::string_view code;
};

struct LeaveRoom {};

struct SetNickname {
    std::string_view nickname;
};

// The master's scene load, followed by every other player in the room.
struct LoadScene {
    std::string_view scene;
};

struct Instantiate {
    std::int32_t networkId = 0;
    std::string_view templateName;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Remove {
    std::int32_t networkId = 0;
};

struct CallRequest {
    std::int32_t networkId = 0;
    CallTarget target = CallTarget::All;
    std::string_view operation;
    PackedValues args;
};

struct StreamEntry {
    std::int32_t networkId = 0;
    CompactValues values;
};

// Streamed objects' values of one of the sender's stream ticks (numbered so that
// a receiver knows which ticks a repeated value stands for). A tick's entries may
// be spread over several messages, each small enough for one datagram.
struct StreamUpdate {
    std::uint16_t tick = 0;
    std::vector<StreamEntry> entries;
    std::uint8_t part = 0;     // which of the tick's messages this is, from 0
    std::uint8_t baseAge = 0;  // repeats and predictions start from the sender's tick this many before; 0: none
};

// From a receiver of another player's stream: it got that player's message of
// this tick and part, so the sender may start later values from them.
struct StreamAck {
    std::int32_t actor = 0;  // whose stream
    std::uint16_t tick = 0;
    std::uint8_t part = 0;
};

// From a seated player: should this connection drop, the server keeps the seat
// for a while for whoever proves the same secret. Sent again, the newer secret holds.
struct KeepSeat {
    std::string_view secret;
};

// A player back after a drop asks for its kept seat; JoinedRoom or RejoinFailed answers.
struct Rejoin {
    std::string_view secret;
};

// Whether a seat is kept for this secret, without taking it; KeptSeat answers.
struct FindKeptSeat {
    std::string_view secret;
};

using ClientMessage = std::variant<Hello, JoinRandomRoom, CreateRoom, LeaveRoom, SetNickname, LoadScene,
                                   Instantiate, Remove, CallRequest, StreamUpdate, StreamAck, KeepSeat, Rejoin, FindKeptSeat,
                                   CreatePrivateRoom, JoinPrivateRoom>;

}  // namespace kf::proto
