/*
 * Holds the fixed table that gives each message type its direction, channel and smallest and
 * largest whole length, and two lookups into it. The constants add up those lengths by hand from
 * the field layouts in MessageWire.h, so a field added, dropped or resized there needs its sum
 * changed here too. The bounds are only a first sieve: a packet whose length fits its row can
 * still fail in the field reads that follow. The table is constant and has static storage, so a
 * row handed out stays valid for the whole run.
 */
#include "protocol/MessageType.h"

#include <array>

#include "protocol/ProtocolLimits.h"

namespace kf::proto {

namespace {

constexpr std::size_t kTypeByte = 1;
constexpr std::size_t kName8 = 1;  // length byte of a name
constexpr std::size_t kInt = 4;
constexpr std::size_t kVec3 = 12;
constexpr std::size_t kQuat = 16;

// The version and four texts, each of which may be empty: 1 + 2 + 4 = 7 bytes. The Hello row gets
// its maximum by adding the four text limits to this.
constexpr std::size_t kHelloMin = kTypeByte + 2 + 4 * kName8;
// In wire order: type, room name of at least one byte, the two actors, seat count, an empty scene
// name, player count and one player with an empty nickname. That is 1 + 1 + 1 + 8 + 1 + 1 + 1 + 4
// + 1 = 19 bytes.
constexpr std::size_t kJoinedMin = kTypeByte + kName8 + 1 + 2 * kInt + 1 + kName8 + 1 + kInt + kName8;
constexpr std::size_t kPlayerInfoMax = kInt + kName8 + kMaxNicknameBytes;
// The same fields with both names at their limits and a full list of players, each with the
// longest nickname.
constexpr std::size_t kJoinedMax = kTypeByte + kName8 + kMaxRoomNameBytes + 2 * kInt + 1 + kName8 +
                                   kMaxSceneNameBytes + 1 + kMaxSeats * kPlayerInfoMax;
// The lone 1 after kName8 is the shortest template name, since an empty one is refused: 1 + 4 + 1
// + 1 + 12 + 16 = 35 bytes. A maximum built on this sum must take that 1 off again before adding
// the name limit, as the Instantiate and ObjectCreated rows do.
constexpr std::size_t kInstantiateMin = kTypeByte + kInt + kName8 + 1 + kVec3 + kQuat;
// Name length, name and the one-byte number of live copies.
constexpr std::size_t kCreationAllowanceMax = kName8 + kMaxTemplateNameBytes + 1;
// Seats, the join flag, the restriction flag and the count of allowances.
constexpr std::size_t kCreateRoomMin = kTypeByte + 1 + 1 + 1 + 1;
// The minimum already counts the list's count byte, so only the items are added.
constexpr std::size_t kCreateRoomMax = kCreateRoomMin + kMaxCreationAllowances * kCreationAllowanceMax;
// The restriction flag and the count of allowances.
constexpr std::size_t kCreatePrivateMin = kTypeByte + 1 + 1;
// Network id, target, an operation name of one byte and an argument count of zero: 1 + 4 + 1 + 1 +
// 1 + 1 = 9 bytes.
constexpr std::size_t kCallMin = kTypeByte + kInt + 1 + kName8 + 1 + 1;
// Tick, part, base age and entry count, then one entry of no values: its header byte and id.
constexpr std::size_t kStreamMin = kTypeByte + 2 + 1 + 1 + 2 + 2;
// Actor, tick and part.
constexpr std::size_t kStreamAckBytes = kTypeByte + kInt + 2 + 1;
// KeepSeat, Rejoin and FindKeptSeat share these two bounds because their bodies are identical.
constexpr std::size_t kSecretMin = kTypeByte + kName8 + kMinRejoinSecretBytes;
constexpr std::size_t kSecretMax = kTypeByte + kName8 + kMaxRejoinSecretBytes;
// From, to and the count of ids, then at least one id.
constexpr std::size_t kObjectsPassedMin = kTypeByte + 2 * kInt + 1 + kInt;

// A row with equal bounds describes a message of fixed size, and 1, 1 means a lone type byte. The
// relayed forms, CallDelivered and StreamDelivered, shift both bounds of their request by
// kRelayStampBytes for the sender put in front. The minimum of ObjectsPassed already holds one id,
// so its maximum adds kMaxObjectsPassed - 1 more. Lookups go by value, so the order of rows
// matters only for the first one, which messageRow falls back on.
constexpr std::array kTable = {
    MessageRow{MessageType::Hello, Direction::ToServer, Channel::Reliable, kHelloMin,
                kHelloMin + kMaxAppIdBytes + kMaxGameVersionBytes + kMaxRegionBytes + kMaxNicknameBytes,
                "Hello"},
    MessageRow{MessageType::JoinRandomRoom, Direction::ToServer, Channel::Reliable, 1, 1, "JoinRandomRoom"},
    MessageRow{MessageType::CreateRoom, Direction::ToServer, Channel::Reliable, kCreateRoomMin, kCreateRoomMax,
                "CreateRoom"},
    MessageRow{MessageType::LeaveRoom, Direction::ToServer, Channel::Reliable, 1, 1, "LeaveRoom"},
    MessageRow{MessageType::SetNickname, Direction::ToServer, Channel::Reliable, 2, 2 + kMaxNicknameBytes,
                "SetNickname"},
    MessageRow{MessageType::LoadScene, Direction::ToServer, Channel::Reliable, 3, 2 + kMaxSceneNameBytes,
                "LoadScene"},
    MessageRow{MessageType::Instantiate, Direction::ToServer, Channel::Reliable, kInstantiateMin,
                kInstantiateMin - 1 + kMaxTemplateNameBytes, "Instantiate"},
    MessageRow{MessageType::Remove, Direction::ToServer, Channel::Reliable, 5, 5, "Remove"},
    MessageRow{MessageType::Call, Direction::ToServer, Channel::Reliable, kCallMin, kMaxCallBytes, "Call"},
    MessageRow{MessageType::Stream, Direction::ToServer, Channel::Stream, kStreamMin, kMaxStreamBytes, "Stream"},
    MessageRow{MessageType::StreamAck, Direction::ToServer, Channel::Stream, kStreamAckBytes, kStreamAckBytes,
                "StreamAck"},
    MessageRow{MessageType::KeepSeat, Direction::ToServer, Channel::Reliable, kSecretMin, kSecretMax, "KeepSeat"},
    MessageRow{MessageType::Rejoin, Direction::ToServer, Channel::Reliable, kSecretMin, kSecretMax, "Rejoin"},
    MessageRow{MessageType::FindKeptSeat, Direction::ToServer, Channel::Reliable, kSecretMin, kSecretMax,
                "FindKeptSeat"},
    MessageRow{MessageType::CreatePrivateRoom, Direction::ToServer, Channel::Reliable, kCreatePrivateMin,
                kCreatePrivateMin + kMaxCreationAllowances * kCreationAllowanceMax, "CreatePrivateRoom"},
    MessageRow{MessageType::JoinPrivateRoom, Direction::ToServer, Channel::Reliable, kTypeByte + kName8 + kRoomCodeLength,
                kTypeByte + kName8 + kRoomCodeLength, "JoinPrivateRoom"},

    MessageRow{MessageType::Welcome, Direction::ToClient, Channel::Reliable, 1, 1, "Welcome"},
    MessageRow{MessageType::JoinRandomFailed, Direction::ToClient, Channel::Reliable, 1, 1, "JoinRandomFailed"},
    MessageRow{MessageType::CreateRoomFailed, Direction::ToClient, Channel::Reliable, 2, 2, "CreateRoomFailed"},
    MessageRow{MessageType::JoinedRoom, Direction::ToClient, Channel::Reliable, kJoinedMin, kJoinedMax,
                "JoinedRoom"},
    MessageRow{MessageType::PlayerEntered, Direction::ToClient, Channel::Reliable, 6, 1 + kPlayerInfoMax,
                "PlayerEntered"},
    MessageRow{MessageType::PlayerLeft, Direction::ToClient, Channel::Reliable, 9, 9, "PlayerLeft"},
    MessageRow{MessageType::NicknameChanged, Direction::ToClient, Channel::Reliable, 6, 1 + kPlayerInfoMax,
                "NicknameChanged"},
    MessageRow{MessageType::SceneChanged, Direction::ToClient, Channel::Reliable, 3, 2 + kMaxSceneNameBytes,
                "SceneChanged"},
    MessageRow{MessageType::ObjectCreated, Direction::ToClient, Channel::Reliable, kInstantiateMin + kInt,
                kInstantiateMin + kInt - 1 + kMaxTemplateNameBytes, "ObjectCreated"},
    MessageRow{MessageType::ObjectRemoved, Direction::ToClient, Channel::Reliable, 5, 5, "ObjectRemoved"},
    MessageRow{MessageType::CallDelivered, Direction::ToClient, Channel::Reliable, kCallMin + kRelayStampBytes,
                kMaxCallBytes + kRelayStampBytes, "CallDelivered"},
    MessageRow{MessageType::StreamDelivered, Direction::ToClient, Channel::Stream, kStreamMin + kRelayStampBytes,
                kMaxStreamBytes + kRelayStampBytes, "StreamDelivered"},
    MessageRow{MessageType::StreamAcked, Direction::ToClient, Channel::Stream, kStreamAckBytes, kStreamAckBytes,
                "StreamAcked"},
    MessageRow{MessageType::LeftRoom, Direction::ToClient, Channel::Reliable, 1, 1, "LeftRoom"},
    MessageRow{MessageType::CreationRefused, Direction::ToClient, Channel::Reliable, 6, 6, "CreationRefused"},
    MessageRow{MessageType::PlayerAway, Direction::ToClient, Channel::Reliable, 13, 13, "PlayerAway"},
    MessageRow{MessageType::PlayerReturned, Direction::ToClient, Channel::Reliable, 9, 9, "PlayerReturned"},
    MessageRow{MessageType::RejoinFailed, Direction::ToClient, Channel::Reliable, 1, 1, "RejoinFailed"},
    MessageRow{MessageType::KeptSeat, Direction::ToClient, Channel::Reliable, 5, 5, "KeptSeat"},
    MessageRow{MessageType::ObjectsPassed, Direction::ToClient, Channel::Reliable, kObjectsPassedMin,
                kObjectsPassedMin + (kMaxObjectsPassed - 1) * kInt, "ObjectsPassed"},
    MessageRow{MessageType::PrivateJoinFailed, Direction::ToClient, Channel::Reliable, 2, 2, "PrivateJoinFailed"},
    MessageRow{MessageType::PrivateRoomExpired, Direction::ToClient, Channel::Reliable, 1, 1, "PrivateRoomExpired"},
    MessageRow{MessageType::Redirect, Direction::ToClient, Channel::Reliable, kTypeByte + kName8 + 1 + 2,
                kTypeByte + kName8 + kMaxServerHostBytes + 2, "Redirect"},
};

}  // namespace

// Takes the byte as it came off the wire, so an unknown value is an ordinary outcome here and
// gives null.
const MessageRow* findMessageRow(std::uint8_t rawType, Direction direction) {
    for (const auto& row : kTable) {
        // The direction must match as well: byte 7 is Instantiate towards the server, but
        // travelling to a client it finds no row.
        if (static_cast<std::uint8_t>(row.type) == rawType && row.direction == direction) return &row;
    }
    return nullptr;
}

// For callers that already hold an enumerator, hence a reference and no null to test. A new
// enumerator needs its row in kTable, or this would hand back the row of Hello.
const MessageRow& messageRow(MessageType type) {
    for (const auto& row : kTable) {
        if (row.type == type) return row;
    }
    return kTable.front();  // unreachable: every enumerator has a row
}

}  // namespace kf::proto
