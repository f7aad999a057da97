#pragma once
#include <cstddef>
#include <cstdint>

namespace kf::proto {

// Wire protocol revision; a client and a server of different revisions refuse each other.
inline constexpr std::uint16_t kProtocolVersion = 7;

// The port the game and the room server use unless told otherwise.
inline constexpr std::uint16_t kDefaultServerPort = 29070;

// Rooms are duels: two seats at most.
inline constexpr std::uint8_t kMaxSeats = 2;

// Text limits, in UTF-8 bytes.
inline constexpr std::size_t kMaxAppIdBytes = 64;
inline constexpr std::size_t kMaxGameVersionBytes = 32;
inline constexpr std::size_t kMaxRegionBytes = 16;
inline constexpr std::size_t kMaxNicknameBytes = 32;
inline constexpr std::size_t kMaxRoomNameBytes = 32;
// A server's address as another names it: a numeric address or a host name.
inline constexpr std::size_t kMaxServerHostBytes = 64;
inline constexpr std::size_t kMaxSceneNameBytes = 64;
inline constexpr std::size_t kMaxTemplateNameBytes = 64;
inline constexpr std::size_t kMaxOperationNameBytes = 64;
inline constexpr std::size_t kMaxTextValueBytes = 1024;
// A player's rejoin secret: random, at least 128 bits written out.
inline constexpr std::size_t kMinRejoinSecretBytes = 16;
inline constexpr std::size_t kMaxRejoinSecretBytes = 64;
// A private room's code (its name), in characters of the code alphabet.
inline constexpr std::size_t kRoomCodeLength = 6;

// Value list limits.
inline constexpr std::size_t kMaxIntArrayLength = 1024;
inline constexpr std::size_t kMaxCallArguments = 16;
inline constexpr std::size_t kMaxStreamValues = 32;
inline constexpr std::size_t kMaxStreamEntries = 512;
// Objects one ObjectsPassed names; more go in several.
inline constexpr std::size_t kMaxObjectsPassed = 255;
// Templates a room's creator may allow the other players (a duel allows one).
inline constexpr std::size_t kMaxCreationAllowances = 8;

// Whole-message limits, in bytes, the type byte included.
inline constexpr std::size_t kMaxCallBytes = 8192;
inline constexpr std::size_t kMaxStreamBytes = 32768;
// Relayed messages carry the sender's actor number in front.
inline constexpr std::size_t kRelayStampBytes = 4;
inline constexpr std::size_t kMaxPacketBytes = kMaxStreamBytes + kRelayStampBytes;

// ENet splits a packet longer than this into fragments at its default MTU of 1400
// (its datagram header of 4 bytes and fragment header of 24 taken off), and a lost
// fragment loses the whole packet. A client cuts each stream tick into messages of
// at most kStreamMessageBytes, so that every message and its relay cross in one
// datagram of their own: a lost datagram costs its objects one update, not the tick.
inline constexpr std::size_t kUnfragmentedPacketBytes = 1400 - 4 - 24;
inline constexpr std::size_t kStreamMessageBytes = kUnfragmentedPacketBytes - kRelayStampBytes;

// Network ids: 1 .. kIdsPerActor-1 belong to scene objects (fixed in the scene);
// an actor's created objects use actor * kIdsPerActor + 1 .. + kIdsPerActor-1.
inline constexpr std::int32_t kIdsPerActor = 1'000'000;
// Keeps actor * kIdsPerActor inside a 32-bit int. A room that has seen this many
// joins takes no more players.
inline constexpr std::int32_t kMaxActorNumber = 2000;

}  // namespace kf::proto
