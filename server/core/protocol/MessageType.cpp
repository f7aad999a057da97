/*
 * Defines which messages exist, who may send them, on which channel and at what size. The limits
 * are built at compile time from field sizes and count the type byte, so a change to a message's
 * layout has to be matched here. findMessageSpec() resolves an untyped byte from a packet and may
 * find nothing, while messageSpec() serves code that already holds an enumerator.
 */
#include "server/core/protocol/MessageType.h"

#include <array>

#include "server/core/protocol/ProtocolLimits.h"

namespace kf::proto {

namespace {

constexpr std::size_t kTypeByte = 1;
constexpr std::size_t kName8 = 1;  // length byte of a name
constexpr std::size_t kInt = 4;
constexpr std::size_t kVec3 = 12;
constexpr std::size_t kQuat = 16;

// Comes to 7 bytes: the type byte, two fixed bytes and four length bytes, with all four names
// empty.
constexpr std::size_t kHelloMin = kTypeByte + 2 + 4 * kName8;
// Comes to 19 bytes: a one-byte room name, an empty scene name and a single player whose nickname
// is empty. The terms follow the order of kJoinedMax, which makes the two easy to compare.
constexpr std::size_t kJoinedMin = kTypeByte + kName8 + 1 + 2 * kInt + 1 + kName8 + 1 + kInt + kName8;
// One player entry at its longest. PlayerEntered and NicknameChanged carry one such entry after
// the type byte, hence their minimum of 6: 1 + 4 + 1 with an empty nickname.
constexpr std::size_t kPlayerInfoMax = kInt + kName8 + kMaxNicknameBytes;
constexpr std::size_t kJoinedMax = kTypeByte + kName8 + kMaxRoomNameBytes + 2 * kInt + 1 + kName8 +
                                   kMaxSceneNameBytes + 1 + kMaxSeats * kPlayerInfoMax;
// Comes to 35 bytes, one of which is the shortest template name allowed. The rows for Instantiate
// and ObjectCreated therefore subtract 1 before adding the longest name, or that byte would count
// twice.
constexpr std::size_t kInstantiateMin = kTypeByte + kInt + kName8 + 1 + kVec3 + kQuat;
// Comes to 9 bytes. The upper limit is the fixed kMaxCallBytes instead of a sum of fields, and the
// delivered form adds kRelayStampBytes to both limits; streams follow the same pattern.
constexpr std::size_t kCallMin = kTypeByte + kInt + 1 + kName8 + 1 + 1;
constexpr std::size_t kStreamMin = kTypeByte + 2 + kInt + 1;

// Equal minimum and maximum mark a message of fixed size. Only Stream and StreamDelivered use the
// stream channel; the other rows are reliable.
constexpr std::array kTable = {
    MessageSpec{MessageType::Hello, Direction::ToServer, Channel::Reliable, kHelloMin,
                kHelloMin + kMaxAppIdBytes + kMaxGameVersionBytes + kMaxRegionBytes + kMaxNicknameBytes,
                "Hello"},
    MessageSpec{MessageType::JoinRandomRoom, Direction::ToServer, Channel::Reliable, 1, 1, "JoinRandomRoom"},
    MessageSpec{MessageType::CreateRoom, Direction::ToServer, Channel::Reliable, 2, 2, "CreateRoom"},
    MessageSpec{MessageType::LeaveRoom, Direction::ToServer, Channel::Reliable, 1, 1, "LeaveRoom"},
    MessageSpec{MessageType::SetNickname, Direction::ToServer, Channel::Reliable, 2, 2 + kMaxNicknameBytes,
                "SetNickname"},
    MessageSpec{MessageType::LoadScene, Direction::ToServer, Channel::Reliable, 3, 2 + kMaxSceneNameBytes,
                "LoadScene"},
    MessageSpec{MessageType::Instantiate, Direction::ToServer, Channel::Reliable, kInstantiateMin,
                kInstantiateMin - 1 + kMaxTemplateNameBytes, "Instantiate"},
    MessageSpec{MessageType::Remove, Direction::ToServer, Channel::Reliable, 5, 5, "Remove"},
    MessageSpec{MessageType::Call, Direction::ToServer, Channel::Reliable, kCallMin, kMaxCallBytes, "Call"},
    MessageSpec{MessageType::Stream, Direction::ToServer, Channel::Stream, kStreamMin, kMaxStreamBytes, "Stream"},

    MessageSpec{MessageType::Welcome, Direction::ToClient, Channel::Reliable, 1, 1, "Welcome"},
    MessageSpec{MessageType::JoinRandomFailed, Direction::ToClient, Channel::Reliable, 1, 1, "JoinRandomFailed"},
    MessageSpec{MessageType::CreateRoomFailed, Direction::ToClient, Channel::Reliable, 2, 2, "CreateRoomFailed"},
    MessageSpec{MessageType::JoinedRoom, Direction::ToClient, Channel::Reliable, kJoinedMin, kJoinedMax,
                "JoinedRoom"},
    MessageSpec{MessageType::PlayerEntered, Direction::ToClient, Channel::Reliable, 6, 1 + kPlayerInfoMax,
                "PlayerEntered"},
    MessageSpec{MessageType::PlayerLeft, Direction::ToClient, Channel::Reliable, 9, 9, "PlayerLeft"},
    MessageSpec{MessageType::NicknameChanged, Direction::ToClient, Channel::Reliable, 6, 1 + kPlayerInfoMax,
                "NicknameChanged"},
    MessageSpec{MessageType::SceneChanged, Direction::ToClient, Channel::Reliable, 3, 2 + kMaxSceneNameBytes,
                "SceneChanged"},
    MessageSpec{MessageType::ObjectCreated, Direction::ToClient, Channel::Reliable, kInstantiateMin + kInt,
                kInstantiateMin + kInt - 1 + kMaxTemplateNameBytes, "ObjectCreated"},
    MessageSpec{MessageType::ObjectRemoved, Direction::ToClient, Channel::Reliable, 5, 5, "ObjectRemoved"},
    MessageSpec{MessageType::CallDelivered, Direction::ToClient, Channel::Reliable, kCallMin + kRelayStampBytes,
                kMaxCallBytes + kRelayStampBytes, "CallDelivered"},
    MessageSpec{MessageType::StreamDelivered, Direction::ToClient, Channel::Stream, kStreamMin + kRelayStampBytes,
                kMaxStreamBytes + kRelayStampBytes, "StreamDelivered"},
    MessageSpec{MessageType::LeftRoom, Direction::ToClient, Channel::Reliable, 1, 1, "LeftRoom"},
};

}  // namespace

// Compares raw numbers, so an unknown byte is never turned into an enumerator. A known type
// travelling the wrong way also gives null. The pointer refers to the static table and stays valid
// for the whole run.
const MessageSpec* findMessageSpec(std::uint8_t rawType, Direction direction) {
    for (const auto& spec : kTable) {
        if (static_cast<std::uint8_t>(spec.type) == rawType && spec.direction == direction) return &spec;
    }
    return nullptr;
}

// Needs no direction because each type has a single row. A new enumerator must get its row too,
// since without one this would return the Hello limits.
const MessageSpec& messageSpec(MessageType type) {
    for (const auto& spec : kTable) {
        if (spec.type == type) return spec;
    }
    return kTable.front();  // unreachable: every enumerator has a row
}

}  // namespace kf::proto
