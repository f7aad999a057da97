// Private rooms at the room core: a code opens its room and nothing else does,
// random searches pass it by, an unjoined room closes after its lifetime, and
// code guesses are rationed per connection and per address.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "protocol/ClientMessageCodec.h"
#include "server/core/room/RoomCodes.h"
#include "server/core/room/RoomCore.h"
#include "tests/server/support/ServerChecks.h"

namespace kf::server {
namespace {

using namespace proto;
using test::RecordingOutbox;

class PrivateRoomCoreTest : public ::testing::Test {
protected:
    void send(PeerId peer, const Bytes& bytes) { core_.receive(peer, Channel::Reliable, bytes, now_); }
    void greet(PeerId peer, const std::string& address = {}, const std::string& version = "1") {
        core_.connect(peer, now_, address);
        const std::string nickname = std::string("p").append(std::to_string(peer));
        send(peer, encode(Hello{kProtocolVersion, "app", version, "eu", nickname}));
    }
    // The code the peer's new private room was given.
    std::string createPrivate(PeerId peer) {
        greet(peer);
        send(peer, encode(CreatePrivateRoom{}));
        const auto joined = out_.to<JoinedRoom>(peer);
        return joined.empty() ? std::string() : joined.back().roomName;
    }
    void guess(PeerId peer, const std::string& code) { send(peer, encode(JoinPrivateRoom{code})); }
    std::vector<PrivateJoinRefusal> refusals(PeerId peer) const {
        std::vector<PrivateJoinRefusal> reasons;
        for (const auto& failed : out_.to<PrivateJoinFailed>(peer)) reasons.push_back(failed.reason);
        return reasons;
    }
    // A code of the alphabet that is not `code`.
    static std::string otherThan(const std::string& code) {
        std::string other = code;
        other[0] = other[0] == 'A' ? 'B' : 'A';
        return other;
    }

    RecordingOutbox out_;
    RoomCore core_{RoomCoreConfig{}, out_};
    std::uint64_t now_ = 1000;
};

TEST(RoomCodes, SixCharactersOfTheAlphabetWithoutLookAlikes) {
    for (const char c : kRoomCodeAlphabet) EXPECT_EQ(std::string("0O1IL").find(c), std::string::npos) << c;
    EXPECT_EQ(kRoomCodeAlphabet.size(), 31u);
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string code = makeRoomCode();
        ASSERT_EQ(code.size(), kRoomCodeLength);
        for (const char c : code) EXPECT_NE(kRoomCodeAlphabet.find(c), std::string_view::npos) << code;
        seen.insert(code);
    }
    // 50 of 887,503,681: a repeat (a chance of 1.4e-6 from a sound source) is a broken one.
    EXPECT_EQ(seen.size(), 50u);
}

TEST_F(PrivateRoomCoreTest, TheCodeSeatsTheFriendAsClientAndATimeMoreFindsTheRoomFull) {
    const std::string code = createPrivate(1);
    ASSERT_EQ(code.size(), kRoomCodeLength);
    EXPECT_EQ(out_.to<JoinedRoom>(1).back().masterActor, 1);

    greet(2);
    guess(2, code);
    const auto joined = out_.to<JoinedRoom>(2);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].roomName, code);
    EXPECT_EQ(joined[0].actor, 2);
    EXPECT_EQ(joined[0].masterActor, 1);
    EXPECT_EQ(out_.to<PlayerEntered>(1).size(), 1u);

    greet(3);
    guess(3, code);
    EXPECT_EQ(refusals(3), std::vector{PrivateJoinRefusal::RoomFull});
    EXPECT_EQ(core_.playerCount(), 2u);
}

TEST_F(PrivateRoomCoreTest, AWrongCodeOrAnotherGameVersionFindsNoRoom) {
    const std::string code = createPrivate(1);
    greet(2);
    guess(2, otherThan(code));
    greet(3, {}, "2");
    guess(3, code);
    EXPECT_EQ(refusals(2), std::vector{PrivateJoinRefusal::NoSuchRoom});
    EXPECT_EQ(refusals(3), std::vector{PrivateJoinRefusal::NoSuchRoom});
    EXPECT_EQ(core_.playerCount(), 1u);
}

TEST_F(PrivateRoomCoreTest, ARandomSearchBesideAPrivateRoomNeverLandsInIt) {
    const std::string code = createPrivate(1);
    greet(2);
    send(2, encode(JoinRandomRoom{}));
    EXPECT_EQ(out_.to<JoinRandomFailed>(2).size(), 1u);
    // Nor the search's second step, which joins any room opened meanwhile.
    send(2, encode(CreateRoom{kMaxSeats, true}));
    const auto joined = out_.to<JoinedRoom>(2);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_NE(joined[0].roomName, code);
    EXPECT_EQ(joined[0].players.size(), 1u);
    EXPECT_TRUE(out_.to<PlayerEntered>(1).empty());
    EXPECT_EQ(core_.roomCount(), 2u);
}

TEST_F(PrivateRoomCoreTest, AnUnjoinedRoomClosesAfterTenMinutesAndItsCodeSaysExpired) {
    const std::uint64_t lifetime = RoomCoreConfig{}.privateRooms.lifetimeMs;
    ASSERT_EQ(lifetime, 600'000u);
    const std::string code = createPrivate(1);
    now_ += lifetime - 1;
    core_.expirePrivateRooms(now_);
    EXPECT_TRUE(out_.to<PrivateRoomExpired>(1).empty());
    now_ += 1;
    core_.expirePrivateRooms(now_);
    EXPECT_EQ(out_.to<PrivateRoomExpired>(1).size(), 1u);
    EXPECT_EQ(out_.to<LeftRoom>(1).size(), 1u);
    EXPECT_EQ(core_.roomCount(), 0u);

    greet(2);
    guess(2, code);
    EXPECT_EQ(refusals(2), std::vector{PrivateJoinRefusal::Expired});
    // The expired code is forgotten a lifetime later: from then on it is merely wrong.
    now_ += lifetime;
    core_.expirePrivateRooms(now_);
    guess(2, code);
    EXPECT_EQ(refusals(2), (std::vector{PrivateJoinRefusal::Expired, PrivateJoinRefusal::NoSuchRoom}));
}

TEST_F(PrivateRoomCoreTest, AJoinedRoomOutlivesTheLifetimeAndALeftRoomsCodeOpensNothing) {
    const std::string code = createPrivate(1);
    greet(2);
    guess(2, code);
    now_ += 2 * RoomCoreConfig{}.privateRooms.lifetimeMs;
    core_.expirePrivateRooms(now_);
    EXPECT_TRUE(out_.to<PrivateRoomExpired>(1).empty());
    EXPECT_EQ(core_.playerCount(), 2u);

    send(1, encode(LeaveRoom{}));
    send(2, encode(LeaveRoom{}));
    EXPECT_EQ(core_.roomCount(), 0u);
    greet(3);
    guess(3, code);
    EXPECT_EQ(refusals(3), std::vector{PrivateJoinRefusal::NoSuchRoom});
}

// Guesses within a burst, over connections and addresses; the last guess of each
// connection is the right code, which a connection over its ration does not get either.
TEST_F(PrivateRoomCoreTest, CodeGuessesAreRationedPerConnectionAndPerAddress) {
    struct Case {
        const char* name;
        int connections;
        bool sameAddress;
        int guessesEach;
        std::uint64_t spacingMs;
        int answered;  // guesses the server looked up, over all connections
    };
    const Case cases[] = {
        {"one connection, a burst", 1, true, 8, 0, 5},
        {"one connection at its pace", 1, true, 8, 10'000, 8},
        {"five connections of one address", 5, true, 5, 0, 20},
        {"five connections of five addresses", 5, false, 5, 0, 25},
    };
    PeerId next = 100;
    int address = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateRoomCoreTest::now_ += 3'600'000;  // every allowance full again
        const std::string code = createPrivate(next++);
        out_.clear();
        ++address;
        int answered = 0;
        for (int k = 0; k < c.connections; ++k) {
            const PeerId peer = next++;
            greet(peer, "10.0.0." + std::to_string(c.sameAddress ? address : 100 + address * 10 + k));
            for (int g = 0; g < c.guessesEach; ++g) {
                guess(peer, g + 1 == c.guessesEach ? code : otherThan(code));
                now_ += c.spacingMs;
            }
            const auto reasons = refusals(peer);
            const auto limited = std::count(reasons.begin(), reasons.end(), PrivateJoinRefusal::TooManyGuesses);
            answered += c.guessesEach - static_cast<int>(limited);
            if (!out_.to<JoinedRoom>(peer).empty()) send(peer, encode(LeaveRoom{}));
        }
        EXPECT_EQ(answered, c.answered);
        send(next - c.connections - 1, encode(LeaveRoom{}));
    }
}

// The ration over a private room's whole lifetime: one address, a new connection
// every few guesses, guessing as fast as the server reads.
TEST_F(PrivateRoomCoreTest, AnAddressCannotEnumerateCodesWithinARoomsLifetime) {
    createPrivate(1);
    out_.clear();
    const std::uint64_t end = now_ + RoomCoreConfig{}.privateRooms.lifetimeMs;
    PeerId peer = 10;
    int guesses = 0;
    for (; now_ < end; now_ += 100, ++guesses) {
        if (guesses % 5 == 0) greet(++peer, "192.0.2.7");
        guess(peer, "AAAAAA");
    }
    int answered = 0;
    for (PeerId p = 11; p <= peer; ++p) {
        for (const auto reason : refusals(p)) answered += reason != PrivateJoinRefusal::TooManyGuesses;
    }
    EXPECT_LE(answered, 221);
    const double codes = std::pow(double(kRoomCodeAlphabet.size()), double(kRoomCodeLength));
    EXPECT_LT(answered / codes, 3e-7);
}

}  // namespace
}  // namespace kf::server
