// A seated player's connection dropping: its seat kept for its return within the
// grace, for whoever proves its secret and nobody else, and freed past the grace.
#include <string>

#include <gtest/gtest.h>

#include "protocol/ClientMessageCodec.h"
#include "server/core/room/RoomCore.h"
#include "tests/server/support/ServerChecks.h"

namespace kf::server {
namespace {

using namespace proto;
using test::RecordingOutbox;

constexpr std::uint64_t kGraceMs = 30000;
const std::string kAnnSecret = "0123456789abcdef0123456789abcdef";
const std::string kBobSecret = "fedcba9876543210fedcba9876543210";

// Ann (peer 1, actor 1) hosts, Bob (peer 2, actor 2) joins; both ask for their seats to be kept.
class KeptSeatTest : public ::testing::Test {
protected:
    KeptSeatTest() : core_([] { RoomCoreConfig c; c.rejoinGraceMs = kGraceMs; return c; }(), out_) {
        greet(1, "Ann");
        send(1, encode(CreateRoom{2, false, {}}));
        greet(2, "Bob");
        send(2, encode(JoinRandomRoom{}));
        send(1, encode(KeepSeat{kAnnSecret}));
        send(2, encode(KeepSeat{kBobSecret}));
        send(1, encode(Instantiate{1'000'001, "Unit", {1, 2, 3}, {1, 0, 0, 0}}));
        out_.clear();
    }
    void send(PeerId peer, const Bytes& bytes) { core_.receive(peer, Channel::Reliable, bytes, now_); }
    void greet(PeerId peer, const std::string& nickname, const std::string& version = "1") {
        core_.connect(peer, now_);
        send(peer, encode(Hello{kProtocolVersion, "app", version, "eu", nickname}));
    }
    void pass(std::uint64_t ms) {
        now_ += ms;
        core_.expireUngreeted(now_);
    }

    RecordingOutbox out_;
    RoomCore core_;
    std::uint64_t now_ = 1000;
};

TEST_F(KeptSeatTest, ADroppedPlayerIsKeptAwayThenBackInItsSeatWithTheRoomsObjects) {
    for (const PeerId dropped : {PeerId{1}, PeerId{2}}) {
        SCOPED_TRACE(dropped == 1 ? "the master drops" : "the client drops");
        const PeerId other = 3 - dropped;
        const std::int32_t actor = static_cast<std::int32_t>(dropped);
        const std::string& secret = dropped == 1 ? kAnnSecret : kBobSecret;
        core_.disconnect(dropped);
        const auto away = out_.to<PlayerAway>(other);
        ASSERT_EQ(away.size(), 1u);
        EXPECT_EQ(away[0].actor, actor);
        EXPECT_EQ(away[0].masterActor, 1);  // the room waits for its master
        EXPECT_EQ(away[0].graceMs, int(kGraceMs));
        EXPECT_TRUE(out_.to<PlayerLeft>(other).empty());
        EXPECT_EQ(core_.playerCount(), 2u);

        // A call to the away master goes nowhere; the room is not open to a random join.
        send(other, encode(CallRequest{7, CallTarget::MasterClient, "Ping", {}}));
        EXPECT_EQ(out_.countTo(dropped), 0u);
        greet(9, "Eve");
        send(9, encode(JoinRandomRoom{}));
        EXPECT_EQ(out_.to<JoinRandomFailed>(9).size(), 1u);

        pass(kGraceMs - 1);
        const PeerId back = 10 + dropped;
        greet(back, "Again");
        send(back, encode(FindKeptSeat{secret}));
        ASSERT_EQ(out_.to<KeptSeat>(back).size(), 1u);
        EXPECT_EQ(out_.to<KeptSeat>(back)[0].graceLeftMs, 1);
        send(back, encode(Rejoin{secret}));
        const auto joined = out_.to<JoinedRoom>(back);
        ASSERT_EQ(joined.size(), 1u);
        EXPECT_EQ(joined[0].actor, actor);
        EXPECT_EQ(joined[0].masterActor, 1);
        ASSERT_EQ(out_.to<ObjectCreated>(back).size(), 1u);
        EXPECT_EQ(out_.to<ObjectCreated>(back)[0].networkId, 1'000'001);
        ASSERT_EQ(out_.to<PlayerReturned>(other).size(), 1u);
        EXPECT_EQ(out_.to<PlayerReturned>(other)[0].actor, actor);

        // Back on its new connection it plays on: a call reaches the other and past the grace nothing is freed.
        const std::size_t callsBefore = out_.to<CallDelivered>(other).size();
        send(back, encode(CallRequest{7, CallTarget::Others, "Ping", {}}));
        EXPECT_EQ(out_.to<CallDelivered>(other).size(), callsBefore + 1);
        pass(kGraceMs);
        EXPECT_TRUE(out_.to<PlayerLeft>(other).empty());
        // The secret holds for the next drop too.
        core_.disconnect(back);
        EXPECT_EQ(out_.to<PlayerAway>(other).size(), 2u);
        greet(dropped, "Once more");
        send(dropped, encode(Rejoin{secret}));
        ASSERT_EQ(out_.to<JoinedRoom>(dropped).size(), 1u);
        out_.clear();
    }
}

TEST_F(KeptSeatTest, PastTheGraceTheSeatIsFreedAndTheOtherToldThePlayerLeft) {
    core_.disconnect(2);
    pass(kGraceMs);
    const auto left = out_.to<PlayerLeft>(1);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].actor, 2);
    EXPECT_EQ(core_.playerCount(), 1u);
    greet(12, "Bob");
    send(12, encode(Rejoin{kBobSecret}));
    EXPECT_EQ(out_.to<RejoinFailed>(12).size(), 1u);
    EXPECT_TRUE(out_.to<JoinedRoom>(12).empty());
}

TEST_F(KeptSeatTest, OnlyThePlayersOwnSecretOfTheSameGameTakesTheSeat) {
    core_.disconnect(2);
    struct Case {
        const char* name;
        std::string secret;
        std::string version;
    };
    const Case cases[] = {{"another install's secret", "0123456789abcdef0123456789abcdeX", "1"},
                          {"the right secret from another game version", kBobSecret, "2"}};
    PeerId peer = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        greet(peer, "Bob", c.version);
        send(peer, encode(Rejoin{c.secret}));
        EXPECT_EQ(out_.to<RejoinFailed>(peer).size(), 1u);
        EXPECT_TRUE(out_.to<JoinedRoom>(peer).empty());
        ++peer;
    }
    EXPECT_TRUE(out_.to<PlayerReturned>(1).empty());
    greet(peer, "Bob");
    send(peer, encode(Rejoin{kBobSecret}));
    EXPECT_EQ(out_.to<JoinedRoom>(peer).size(), 1u);
}

TEST_F(KeptSeatTest, APlayerBackBeforeItsOldConnectionWasSeenToDropTakesItsSeatFromIt) {
    greet(12, "Bob");
    send(12, encode(FindKeptSeat{kBobSecret}));
    ASSERT_EQ(out_.to<KeptSeat>(12).size(), 1u);
    EXPECT_EQ(out_.to<KeptSeat>(12)[0].graceLeftMs, int(kGraceMs));
    send(12, encode(Rejoin{kBobSecret}));
    ASSERT_EQ(out_.to<JoinedRoom>(12).size(), 1u);
    EXPECT_EQ(out_.to<JoinedRoom>(12)[0].actor, 2);
    ASSERT_EQ(out_.cutOff.size(), 1u);
    EXPECT_EQ(out_.cutOff[0].first, 2u);
    EXPECT_EQ(out_.to<PlayerReturned>(1).size(), 1u);
    EXPECT_EQ(core_.playerCount(), 2u);
}

TEST_F(KeptSeatTest, NoSeatIsKeptWithoutAskingNorWhenNobodyIsLeftToPlayAgainst) {
    // A seat nobody asked to keep: the player simply leaves, as before.
    greet(5, "Cy");
    send(5, encode(CreateRoom{2, false, {}}));
    greet(6, "Di");
    send(6, encode(JoinRandomRoom{}));
    core_.disconnect(6);
    EXPECT_EQ(out_.to<PlayerLeft>(5).size(), 1u);
    EXPECT_TRUE(out_.to<PlayerAway>(5).empty());

    // Bob is away and Ann leaves: the room goes, with Bob's kept seat.
    core_.disconnect(2);
    send(1, encode(LeaveRoom{}));
    greet(12, "Bob");
    send(12, encode(Rejoin{kBobSecret}));
    EXPECT_EQ(out_.to<RejoinFailed>(12).size(), 1u);
    EXPECT_EQ(core_.roomCount(), 1u);  // Cy's
}

}  // namespace
}  // namespace kf::server
