/*
 * Encodes sample messages from fixed field values, turns the bytes into hex and compares them with
 * stored strings. Nothing is decoded here, so a change made alike to encoder and decoder, which a
 * round trip would accept, still shows. Calls and streams share their argument and value buffers
 * between the client's form and the relayed form, so both can be compared for the same content.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "protocol/ClientMessageCodec.h"
#include "protocol/ServerMessageCodec.h"
#include "tests/protocol/support/StreamValueChecks.h"

namespace kf::proto {
namespace {

using test::compacted;

// Writes two digits for each byte, so 7 becomes "07" and byte n starts at character 2n. The
// buffer's third place is for the terminating zero that snprintf adds.
std::string hex(const Bytes& bytes) {
    std::string out;
    for (const std::uint8_t byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        out += digits;
    }
    return out;
}

// The wire format a released game and server speak: every message kind encodes to
// exactly these bytes, so a change to the codec that moves one byte shows here.
TEST(WireFormat, EveryMessageKindEncodesToTheReleasedBytes) {
    // Each argument is written as a type byte, 01 to 07 in this order, and then its value. The
    // text and the int array put a two-byte length first, so "Zo" becomes 04, 0200, 5a6f.
    // glm::quat takes w first, but the wire has it last: the rotation's bytes are twelve zeros and
    // then 0000803f, which is 1.0f.
    const PackedBuffer args = pack(std::vector<WireValue>{1.25f, std::int32_t{-42}, true, std::string("Zo"),
                                                          glm::vec3(1.0f, -2.0f, 3.5f), glm::quat(1, 0, 0, 0),
                                                          std::vector<std::int32_t>{7, -1}});
    const CompactBuffer streamed = compacted({1.25f, std::int32_t{-42}, true});
    // The entries hold views of streamed, which has to live until the stream cases are encoded.
    // Using the same values twice shows that a second entry is written in full apart from its
    // shorter id.
    const std::vector<StreamEntry> entries = {{1'000'001, streamed.view()}, {1'000'002, streamed.view()}};
    // Used for both Call and CallDelivered. The relayed bytes differ only in the type, 4a instead
    // of 09, and in the sender 02000000 placed before the id; the rest is identical.
    const CallRequest call{5, CallTarget::MasterClient, "ClientSpawn", args.view()};
    // Integers are little-endian: id 1'000'001 is 0x000F4241 and appears as 41420f00, and -7
    // appears as f9ffffff in two's complement. Short names carry a one-byte length, so "Bob" is
    // 03426f62. The room that allows two castles reads 03 type, 02 seats, 00 flag, 01 restricted,
    // 01 allowance, 06 and the name, then 02 copies. Hello contains kProtocolVersion, here 0700,
    // so a new version number changes its expected string.
    const struct {
        const char* kind;
        Bytes bytes;
        const char* expected;
    } cases[] = {
        {"Hello", encode(Hello{kProtocolVersion, "keepfall", "1", "eu", "Ann"}), 
         "010700086b65657066616c6c013102657503416e6e"},
        {"JoinRandomRoom", encode(JoinRandomRoom{}), 
         "02"},
        {"CreateRoom", encode(CreateRoom{2}), 
         "0302000000"},
        {"CreateRoom that may join", encode(CreateRoom{2, true}), 
         "0302010000"},
        {"CreateRoom that allows others two castles", encode(CreateRoom{2, false, CreationPolicy::only({{"Castle", 2}})}), 
         "030200010106436173746c6502"},
        {"LeaveRoom", encode(LeaveRoom{}), 
         "04"},
        {"SetNickname", encode(SetNickname{"Bob"}), 
         "0503426f62"},
        {"LoadScene", encode(LoadScene{"Battle"}), 
         "0606426174746c65"},
        {"Instantiate", encode(Instantiate{1'000'001, "Castle", {1, 2, 3}, {0.5f, 0.5f, 0.5f, 0.5f}}), 
         "0741420f0006436173746c650000803f00000040000040400000003f0000003f0000003f0000003f"},
        {"Remove", encode(Remove{-7}), 
         "08f9ffffff"},
        {"Call", encode(call), 
         "0905000000020b436c69656e74537061776e07010000a03f02d6ffffff03010402005a6f050000803f000000c000006040060000000000000000000000000000803f07020007000000ffffffff"},
        {"Stream", encode(StreamUpdate{7, entries}), 
         "0a070000000200876809c1843d0000a03f5312010000a03f53"},
        {"Stream, second part, from the tick before", encode(StreamUpdate{7, entries, 1, 1}), 
         "0a070001010200876809c1843d0000a03f5312010000a03f53"},
        {"StreamAck", encode(StreamAck{2, 7, 1}), 
         "0d02000000070001"},
        {"Welcome", encode(Welcome{}), 
         "40"},
        {"JoinRandomFailed", encode(JoinRandomFailed{}), 
         "41"},
        {"CreateRoomFailed", encode(CreateRoomFailed{RoomRefusal::InvalidSeatCount}), 
         "4203"},
        {"JoinedRoom", encode(JoinedRoom{"room-1", 2, 1, 4, "Battle", {{1, "Ann"}, {2, "Bob"}}}), 
         "4306726f6f6d2d3102000000010000000406426174746c65020100000003416e6e0200000003426f62"},
        {"PlayerEntered", encode(PlayerEntered{{3, "Cy"}}), 
         "4403000000024379"},
        {"PlayerLeft", encode(PlayerLeft{3, 1}), 
         "450300000001000000"},
        {"NicknameChanged", encode(NicknameChanged{{3, "Dee"}}), 
         "460300000003446565"},
        {"SceneChanged", encode(SceneChanged{"Battle"}), 
         "4706426174746c65"},
        {"ObjectCreated", encode(ObjectCreated{1'000'001, 2, "Castle", {1, 2, 3}, {0.5f, 0.5f, 0.5f, 0.5f}}), 
         "4841420f000200000006436173746c650000803f00000040000040400000003f0000003f0000003f0000003f"},
        {"ObjectRemoved", encode(ObjectRemoved{-7}), 
         "49f9ffffff"},
        {"CallDelivered", encodeCallDelivered(2, call), 
         "4a0200000005000000020b436c69656e74537061776e07010000a03f02d6ffffff03010402005a6f050000803f000000c000006040060000000000000000000000000000803f07020007000000ffffffff"},
        {"StreamDelivered", encodeStreamDelivered(2, {7, {}, 0, 0}, entries), 
         "4b02000000070000000200876809c1843d0000a03f5312010000a03f53"},
        {"StreamAcked", encode(StreamAcked{1, 7, 1}), 
         "5001000000070001"},
        {"LeftRoom", encode(LeftRoom{}), 
         "4c"},
        {"CreationRefused", encode(CreationRefused{1'000'001, CreationRefusal::NoCopyLeft}), 
         "4d41420f0002"},
        {"KeepSeat", encode(KeepSeat{"0123456789abcdef"}), 
         "101030313233343536373839616263646566"},
        {"Rejoin", encode(Rejoin{"0123456789abcdef"}), 
         "111030313233343536373839616263646566"},
        {"FindKeptSeat", encode(FindKeptSeat{"0123456789abcdef"}), 
         "121030313233343536373839616263646566"},
        {"PlayerAway", encode(PlayerAway{2, 1, 30000}), 
         "53020000000100000030750000"},
        {"PlayerReturned", encode(PlayerReturned{2, 1}), 
         "540200000001000000"},
        {"RejoinFailed", encode(RejoinFailed{}), 
         "55"},
        {"KeptSeat", encode(KeptSeat{1500}), 
         "56dc050000"},
        {"CreatePrivateRoom", encode(CreatePrivateRoom{CreationPolicy::only({{"Unit", 2}})}), 
         "0b010104556e697402"},
        {"JoinPrivateRoom", encode(JoinPrivateRoom{"K7M2QX"}), 
         "0c064b374d325158"},
        {"PrivateJoinFailed", encode(PrivateJoinFailed{PrivateJoinRefusal::RoomFull}), 
         "4e03"},
        {"PrivateRoomExpired", encode(PrivateRoomExpired{}), 
         "4f"},
        {"ObjectsPassed", encode(ObjectsPassed{1, 2, {{1'000'001}, {1'000'002}}}), 
         "5701000000020000000241420f0042420f00"},
    };
    // A mismatch does not stop the loop, so one run names each kind whose bytes moved.
    for (const auto& c : cases) EXPECT_EQ(hex(c.bytes), c.expected) << c.kind;
}

}  // namespace
}  // namespace kf::proto
