/*
 * Builds messages with the codec's encoders, decodes them, and checks either that the result
 * encodes to the same bytes again or that the decoder refuses with an exact reason. Client
 * messages go through decodeClientMessage and server messages through decodeServerMessage, each
 * with the channel they arrive on. Many refusal cases take an encoding and change one byte or its
 * length, or encode values past a limit, which the encoders write without complaint. Calls and
 * streams reach a client as relays, so encodeCallDelivered and encodeStreamDelivered build those.
 */
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "protocol/ClientMessageCodec.h"
#include "protocol/MessageType.h"
#include "protocol/ServerMessageCodec.h"
#include "tests/protocol/support/DecodingChecks.h"
#include "tests/protocol/support/StreamValueChecks.h"

namespace kf::proto {
namespace {

using test::checkClientDecoding;
using test::compacted;

// One value for each of seven wire types, including a negative int and text with characters of two
// and three bytes. The order matters, because the decoded values are compared position by
// position.
std::vector<WireValue> everyType() {
    return {1.25f,
            std::int32_t{-42},
            true,
            std::string("Zoë ⚔ castle"),
            glm::vec3(1.0f, -2.0f, 3.5f),
            glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f)),
            std::vector<std::int32_t>{7, -1, 2'000'001}};
}

// Every client message, encoded: each decodes, on its own channel only, and
// encodes back to the same bytes.
TEST(ClientCodec, EveryMessageRoundTripsOnItsChannel) {
    // The requests below take views of these buffers, so the buffers are named and stay alive
    // while the list is encoded. The empty ones cover a call without arguments and a stream entry
    // without values.
    const PackedBuffer args = pack(everyType());
    const PackedBuffer noArgs = pack(std::vector<WireValue>{});
    const CompactBuffer streamed = compacted(everyType());
    const CompactBuffer nothingStreamed = compacted({});
    const std::vector<std::pair<Bytes, Channel>> messages = {
        {encode(Hello{kProtocolVersion, "keepfall", "1", "eu", "Ann"}), Channel::Reliable},
        {encode(Hello{kProtocolVersion, "", "", "", ""}), Channel::Reliable},
        {encode(JoinRandomRoom{}), Channel::Reliable},
        {encode(CreateRoom{2}), Channel::Reliable},
        {encode(CreateRoom{2, true}), Channel::Reliable},
        {encode(CreateRoom{2, true, CreationPolicy::only({})}), Channel::Reliable},
        {encode(CreateRoom{2, false, CreationPolicy::only({{"Duel Castle", 1}, {"Flag", 255}})}), Channel::Reliable},
        {encode(LeaveRoom{}), Channel::Reliable},
        {encode(SetNickname{"Bob"}), Channel::Reliable},
        {encode(LoadScene{"Battle"}), Channel::Reliable},
        {encode(Instantiate{1'000'001, "Castle", {1, 2, 3}, {1, 0, 0, 0}}), Channel::Reliable},
        {encode(Remove{1'000'001}), Channel::Reliable},
        {encode(CallRequest{1, CallTarget::MasterClient, "ClientSpawn", args.view()}), Channel::Reliable},
        {encode(CallRequest{1, CallTarget::All, "StartGame", noArgs.view()}), Channel::Reliable},
        {encode(StreamUpdate{7, {{1'000'001, streamed.view()}, {1'000'002, nothingStreamed.view()}}}), Channel::Stream},
        {encode(StreamUpdate{7, {{1'000'001, streamed.view()}}, 2, 3}), Channel::Stream},
        {encode(StreamAck{1, 7, 2}), Channel::Stream},
        {encode(CreatePrivateRoom{}), Channel::Reliable},
        {encode(CreatePrivateRoom{CreationPolicy::only({{"Duel Castle", 1}})}), Channel::Reliable},
        {encode(JoinPrivateRoom{"K7M2QX"}), Channel::Reliable},
    };
    for (const auto& [bytes, channel] : messages) {
        // The first byte of a message is its type. A null row has to stop the test here, before
        // row->name is read for the trace.
        const MessageRow* row = findMessageRow(bytes[0], Direction::ToServer);
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->name);
        // This has to be asserted separately, because checkClientDecoding also returns an empty
        // string for a message refused with a reason. Without it, a decoder that refused
        // everything would pass the next check.
        ASSERT_TRUE(decodeClientMessage(bytes, channel)) << decodeClientMessage(bytes, channel).error;
        EXPECT_EQ(checkClientDecoding(bytes, channel), "");
        const Channel other = channel == Channel::Reliable ? Channel::Stream : Channel::Reliable;
        EXPECT_STREQ(decodeClientMessage(bytes, other).error, "message on the wrong channel");
    }
}

// Follows arguments from one client to another: packed by the sender, placed behind the sender's
// number by the relay, and unpacked by the receiver. Plain equality is enough because a call
// carries floats, points and rotations in full, unlike a stream.
TEST(ClientCodec, CallArgumentsKeepTheirTypesAndOrder) {
    const auto values = everyType();
    const PackedBuffer packed = pack(values);
    const auto relayed = encodeCallDelivered(3, CallRequest{42, CallTarget::Others, "AllTypes", packed.view()});
    const auto decoded = decodeServerMessage(relayed, Channel::Reliable);
    ASSERT_TRUE(decoded) << decoded.error;
    const auto& call = std::get<CallDelivered>(*decoded.message);
    EXPECT_EQ(call.sender, 3);
    EXPECT_EQ(call.networkId, 42);
    EXPECT_EQ(call.operation, "AllTypes");
    EXPECT_EQ(call.args, values);
}

struct Refusal {
    const char* name;
    Bytes bytes;
    Channel channel;
    const char* error;
};

// Changes its own copy, so one encoding can serve several cases. An offset outside the message
// makes at() throw instead of writing past the end.
Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// The reason for one extra byte depends on the message. LeaveRoom is a single byte, so two bytes
// exceed its size; a short nickname stays within its message's limit, and the extra byte is found
// left over.
Bytes appended(Bytes bytes, std::size_t count) {
    bytes.resize(bytes.size() + count, 0);
    return bytes;
}

// The fixed id and two-letter operation keep offsets known: byte 0 is the type, 1 to 4 the id, 5
// the target, 6 the length of "Op", 7 and 8 its letters, 9 the argument count and 10 the first
// argument's type. Writing 3 at byte 5 therefore gives an unknown target, and 99 at byte 10 an
// unknown value type.
Bytes callWith(const std::vector<WireValue>& args) {
    const PackedBuffer packed = pack(args);
    return encode(CallRequest{1, CallTarget::All, "Op", packed.view()});
}

// Expected reasons depend on the order of the decoder's checks. A nickname one byte over its limit
// makes the whole message too long, which is reported first, while an overlong text argument fits
// a call's larger limit and is reported as text.
TEST(ClientCodec, RefusesMalformedMessagesWithTheReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::string longName(kMaxNicknameBytes + 1, 'n');
    const std::string longText(kMaxTextValueBytes + 1, 't');
    // The entry count is at byte 5, after the type, a two-byte tick and two more bytes. Raising it
    // from 1 to 9 makes the decoder run out of bytes.
    const Bytes stream = encode(StreamUpdate{1, {{1, compacted({1.0f}).view()}}});
    const Bytes boolCall = callWith({true});
    const std::string longTemplate(kMaxTemplateNameBytes + 1, 't');
    // Nine allowances are more than the decoder accepts. Their names all differ, so a template
    // allowed twice cannot be the reason reported.
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    std::vector<CreationAllowance> tooManyAllowances;
    for (const auto& name : names) tooManyAllowances.push_back({name, 1});
    // CreateRoom is laid out as type, seats, a flag, the restriction flag, the allowance count and
    // the allowances. Byte 4 is 1 here, and writing 2 promises an allowance that does not follow.
    const CreationPolicy kOneCastle = CreationPolicy::only({{"Castle", 1}});
    // Secrets are tried on both sides of their length. Fifteen characters are 120 bits, below the
    // 128 required; a secret of 16 has its length at byte 1, and 17 there asks for one byte more
    // than the message holds.
    const std::vector<Refusal> cases = {
        {"empty", {}, Channel::Reliable, "empty message"},
        {"unknown type", {0xEE}, Channel::Reliable, "unknown message type"},
        {"server type sent to the server", encode(Welcome{}), Channel::Reliable, "unknown message type"},
        {"too short", {static_cast<std::uint8_t>(MessageType::Remove), 1, 2}, Channel::Reliable, "message too short"},
        {"too long", appended(encode(LeaveRoom{}), 1), Channel::Reliable, "message too long"},
        {"oversized call", callWith({std::string(1000, 'x'), std::string(1000, 'x'), std::string(1000, 'x'),
                                     std::string(1000, 'x'), std::string(1000, 'x'), std::string(1000, 'x'),
                                     std::string(1000, 'x'), std::string(1000, 'x'), std::string(1000, 'x')}),
         Channel::Reliable, "message too long"},
        {"trailing bytes", appended(encode(SetNickname{"Bob"}), 1), Channel::Reliable, "trailing bytes"},
        {"nickname too long", encode(SetNickname{longName}), Channel::Reliable, "message too long"},
        {"text value too long", callWith({longText}), Channel::Reliable, "text too long"},
        {"not UTF-8", encode(SetNickname{"\xC0\xAF"}), Channel::Reliable, "text is not UTF-8"},
        {"empty operation", encode(CallRequest{1, CallTarget::All, "", pack(std::vector<WireValue>{true}).view()}), Channel::Reliable,
         "text empty"},
        {"unknown call target", withByte(callWith({}), 5, 3), Channel::Reliable, "unknown call target"},
        {"NaN argument", callWith({nan}), Channel::Reliable, "float is not finite"},
        {"infinite position", encode(Instantiate{1'000'001, "Castle", {inf, 0, 0}, {1, 0, 0, 0}}), Channel::Reliable,
         "float is not finite"},
        {"bool that is not 0 or 1", withByte(boolCall, boolCall.size() - 1, 2), Channel::Reliable,
         "bool is neither 0 nor 1"},
        {"room flag that is not 0 or 1", withByte(encode(CreateRoom{2, true}), 2, 2), Channel::Reliable,
         "bool is neither 0 nor 1"},
        {"unknown value type", withByte(callWith({1.0f}), 10, 99), Channel::Reliable, "unknown value type"},
        {"too many arguments", callWith(std::vector<WireValue>(kMaxCallArguments + 1, 1)), Channel::Reliable,
         "too many values"},
        {"int array too long", callWith({std::vector<std::int32_t>(kMaxIntArrayLength + 1)}), Channel::Reliable,
         "int array too long"},
        {"creation allowance of no copies", encode(CreateRoom{2, false, CreationPolicy::only({{"Castle", 0}})}),
         Channel::Reliable, "an allowance of no copies"},
        {"allowances in an open room", encode(CreateRoom{2, false, CreationPolicy{false, {{"Castle", 1}}}}),
         Channel::Reliable, "allowances in an open room"},
        {"a template allowed twice", encode(CreateRoom{2, false, CreationPolicy::only({{"Castle", 1}, {"Castle", 2}})}),
         Channel::Reliable, "a template allowed twice"},
        {"too many allowances", encode(CreateRoom{2, false, CreationPolicy::only(tooManyAllowances)}),
         Channel::Reliable, "too many allowances"},
        {"an allowed template with no name", encode(CreateRoom{2, false, CreationPolicy::only({{"", 1}})}),
         Channel::Reliable, "text empty"},
        {"an allowed template name too long", encode(CreateRoom{2, false, CreationPolicy::only({{longTemplate, 1}})}),
         Channel::Reliable, "text too long"},
        {"restriction flag that is not 0 or 1", withByte(encode(CreateRoom{2}), 3, 2), Channel::Reliable,
         "bool is neither 0 nor 1"},
        {"allowances beyond the message", withByte(encode(CreateRoom{2, false, kOneCastle}), 4, 2), Channel::Reliable,
         "message ends early"},
        {"policy cut off", Bytes{static_cast<std::uint8_t>(MessageType::CreateRoom), 2, 0, 0}, Channel::Reliable, "message too short"},
        {"room code too short", encode(JoinPrivateRoom{"K7M2Q"}), Channel::Reliable, "message too short"},
        {"room code too long", encode(JoinPrivateRoom{"K7M2QXZ"}), Channel::Reliable, "message too long"},
        {"room code not UTF-8", encode(JoinPrivateRoom{"K7M2Q\xC0"}), Channel::Reliable, "text is not UTF-8"},
        {"private room allowances in an open room", encode(CreatePrivateRoom{CreationPolicy{false, {{"Castle", 1}}}}),
         Channel::Reliable, "allowances in an open room"},
        {"stream with no entries", encode(StreamUpdate{}), Channel::Stream, "message too short"},
        {"stream ack cut short", [] { Bytes b = encode(StreamAck{2, 7, 0}); b.pop_back(); return b; }(),
         Channel::Stream, "message too short"},
        {"a rejoin secret shorter than 128 bits", encode(Rejoin{"0123456789abcde"}), Channel::Reliable,
         "message too short"},
        {"a kept seat's secret longer than the message", withByte(encode(KeepSeat{"0123456789abcdef"}), 1, 17),
         Channel::Reliable, "message ends early"},
        {"stream count beyond its entries", withByte(stream, 5, 9), Channel::Stream, "message ends early"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodeClientMessage(c.bytes, c.channel);
        EXPECT_FALSE(decoded);
        EXPECT_STREQ(decoded.error, c.error);
    }
}

TEST(ServerCodec, EveryMessageRoundTripsToTheClient) {
    const CompactBuffer values = compacted(everyType());
    ObjectsPassed mostPassed{1, 2, {}};
    // Fills the list to exactly kMaxObjectsPassed, with ids from 1'000'001 up, to show that the
    // largest permitted list still decodes.
    for (std::int32_t i = 1; i <= std::int32_t(kMaxObjectsPassed); ++i) mostPassed.objects.push_back({1'000'000 + i});
    const std::vector<ServerMessage> messages = {
        Welcome{},
        JoinRandomFailed{},
        CreateRoomFailed{RoomRefusal::ServerFull},
        JoinedRoom{"room-1", 2, 1, 2, "Lobby", {{1, "Ann"}, {2, "Bob"}}},
        JoinedRoom{"room-2", 1, 1, 2, "", {{1, ""}}},
        PlayerEntered{{2, "Bob"}},
        PlayerLeft{1, 2},
        NicknameChanged{{2, "Bobby"}},
        SceneChanged{"Battle"},
        ObjectCreated{2'000'001, 2, "Castle", {-4, 0, 2}, glm::angleAxis(3.14159f, glm::vec3(0, 1, 0))},
        ObjectRemoved{2'000'001},
        LeftRoom{},
        CreationRefused{2'000'001, CreationRefusal::TemplateNotAllowed},
        CreationRefused{2'000'002, CreationRefusal::NoCopyLeft},
        PlayerAway{2, 1, 30000},
        PlayerReturned{1, 2},
        RejoinFailed{},
        KeptSeat{0},
        PrivateJoinFailed{PrivateJoinRefusal::NoSuchRoom},
        PrivateJoinFailed{PrivateJoinRefusal::TooManyGuesses},
        PrivateRoomExpired{},
        ObjectsPassed{1, 2, {{1'000'001}}},
        mostPassed,
        Redirect{"10.1.2.3", 29070},
        Redirect{"rooms-7.example.org", 1},
    };
    // Calls and streams go out only as relays, tested above and below.
    const auto encodeAny = [](const auto& m) -> Bytes {
        // The variant also holds relay kinds that have no encode, and std::visit must compile for
        // every alternative, so those yield empty Bytes. Keep them out of the list above, because
        // bytes[0] is read from each result.
        if constexpr (requires { encode(m); }) return encode(m);
        else return {};
    };
    for (const auto& message : messages) {
        const Bytes bytes = std::visit(encodeAny, message);
        SCOPED_TRACE(messageRow(static_cast<MessageType>(bytes[0])).name);
        const auto decoded = decodeServerMessage(bytes, Channel::Reliable);
        ASSERT_TRUE(decoded) << decoded.error;
        const Bytes again = std::visit(encodeAny, *decoded.message);
        EXPECT_EQ(again, bytes);
    }
    const StreamEntry entry{2'000'001, values.view()};
    // The update has no entries of its own; the relayed ones come from the span. Tick 40'000 is
    // above 32'767, so reading its two bytes as signed would give -25'536 and fail below.
    const auto stream = decodeServerMessage(encodeStreamDelivered(2, {40'000, {}, 0, 0}, std::span(&entry, 1)), Channel::Stream);
    ASSERT_TRUE(stream) << stream.error;
    const auto& delivered = std::get<StreamDelivered>(*stream.message);
    EXPECT_EQ(delivered.sender, 2);
    EXPECT_EQ(delivered.tick, 40'000);
    ASSERT_EQ(delivered.entries.size(), 1u);
    EXPECT_EQ(delivered.entries[0].networkId, 2'000'001);
    // Compact encoding may move a point by up to 1 cm and a rotation by up to 0.1 degree, so
    // equality would be too strict. A value marked as a repeat or labelled with another type also
    // fails.
    EXPECT_EQ(test::differenceFrom(delivered.entries[0].values, everyType()), "");
}

}  // namespace
}  // namespace kf::proto
