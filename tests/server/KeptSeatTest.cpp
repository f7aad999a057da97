// A seated player's connection dropping: its seat kept for its return within the
// grace, for whoever proves its secret and nobody else, and freed past the grace.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "protocol/ClientMessageCodec.h"
#include "server/core/room/RoomCore.h"
#include "tests/server/support/ServerChecks.h"
#include "tests/protocol/support/StreamValueChecks.h"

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
    for (const PeerId dropped : {PeerId{2}, PeerId{1}}) {
        SCOPED_TRACE(dropped == 1 ? "the master drops" : "the client drops");
        const PeerId other = 3 - dropped;
        const std::int32_t actor = static_cast<std::int32_t>(dropped);
        const std::string& secret = dropped == 1 ? kAnnSecret : kBobSecret;
        core_.disconnect(dropped);
        const auto away = out_.to<PlayerAway>(other);
        ASSERT_EQ(away.size(), 1u);
        EXPECT_EQ(away[0].actor, actor);
        // The room's authority is the player's still here: it stays, or passes from an away master.
        EXPECT_EQ(away[0].masterActor, static_cast<std::int32_t>(other));
        EXPECT_EQ(away[0].graceMs, int(kGraceMs));
        EXPECT_TRUE(out_.to<PlayerLeft>(other).empty());
        EXPECT_EQ(core_.playerCount(), 2u);

        // Nothing goes to the away seat; the room is not open to a random join.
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
        EXPECT_EQ(joined[0].masterActor, static_cast<std::int32_t>(other));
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

// A room whose other player may hold one "Castle": Cy (actor 1) hosts with a
// castle and a unit, Di (actor 2) joins with her castle; both keep their seats.
class MasterHandoverTest : public KeptSeatTest {
protected:
    MasterHandoverTest() {
        greet(5, "Cy");
        send(5, encode(CreateRoom{2, false, CreationPolicy::only({{"Castle", 1}})}));
        greet(6, "Di");
        send(6, encode(JoinRandomRoom{}));
        send(5, encode(KeepSeat{kCySecret}));
        send(6, encode(KeepSeat{kDiSecret}));
        send(5, encode(Instantiate{kCysCastle, "Castle", {}, {1, 0, 0, 0}}));
        send(5, encode(Instantiate{kCysUnit, "Unit", {}, {1, 0, 0, 0}}));
        send(6, encode(Instantiate{kDisCastle, "Castle", {}, {1, 0, 0, 0}}));
        out_.clear();
    }
    static constexpr std::int32_t kCysCastle = 1'000'001, kCysUnit = 1'000'002, kDisCastle = 2'000'001;
    const std::string kCySecret = "cccccccccccccccccccccccccccccccc";
    const std::string kDiSecret = "dddddddddddddddddddddddddddddddd";
    void stream(PeerId peer, std::int32_t id) {
        const CompactBuffer values = proto::test::compacted({1.0f});
        const std::vector<StreamEntry> entries = {{id, values.view()}};
        core_.receive(peer, Channel::Stream, encode(StreamUpdate{1, entries}), now_);
    }
};

TEST_F(MasterHandoverTest, TheAwayMastersAuthorityAndAllButItsCastlePassToThePlayerStillHere) {
    core_.disconnect(5);
    // Di hears of the objects first, then of the drop with herself as master.
    ASSERT_EQ(out_.sent.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<ObjectsPassed>(out_.sent[0].message));
    const auto& passed = std::get<ObjectsPassed>(out_.sent[0].message);
    EXPECT_EQ(passed.fromActor, 1);
    EXPECT_EQ(passed.toActor, 2);
    ASSERT_EQ(passed.objects.size(), 1u);
    EXPECT_EQ(passed.objects[0].networkId, kCysUnit);
    ASSERT_EQ(out_.to<PlayerAway>(6).size(), 1u);
    EXPECT_EQ(out_.to<PlayerAway>(6)[0].masterActor, 2);

    // Di is the room's authority: she streams and removes what passed, and creates anything.
    stream(6, kCysUnit);
    EXPECT_EQ(core_.dropsByKind().count("Stream: entries for objects of other players"), 0u);
    send(6, encode(Instantiate{2'000'002, "Unit", {}, {1, 0, 0, 0}}));
    EXPECT_TRUE(out_.to<CreationRefused>(6).empty());

    // Cy is back as an ordinary player: the same actor, its castle its own, the unit Di's.
    greet(15, "Cy");
    send(15, encode(Rejoin{kCySecret}));
    const auto joined = out_.to<JoinedRoom>(15);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].actor, 1);
    EXPECT_EQ(joined[0].masterActor, 2);
    std::map<std::int32_t, std::int32_t> owners;
    for (const ObjectCreated& o : out_.to<ObjectCreated>(15)) owners[o.networkId] = o.owner;
    const std::map<std::int32_t, std::int32_t> expected{
        {kCysCastle, 1}, {kCysUnit, 2}, {kDisCastle, 2}, {2'000'002, 2}};
    EXPECT_EQ(owners, expected);
    send(15, encode(Instantiate{1'000'003, "Unit", {}, {1, 0, 0, 0}}));
    ASSERT_EQ(out_.to<CreationRefused>(15).size(), 1u);
    send(15, encode(Remove{kCysUnit}));
    EXPECT_EQ(core_.dropsByKind().count("Remove: only the owner removes an object"), 1u);
    send(6, encode(Remove{kCysUnit}));
    EXPECT_EQ(out_.to<ObjectRemoved>(15).size(), 1u);
}

TEST_F(MasterHandoverTest, AMasterThatNeverComesBackLeavesItsCastleToTheAuthorityThatPlaysOn) {
    core_.disconnect(5);
    out_.clear();
    pass(kGraceMs);
    ASSERT_EQ(out_.sent.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<ObjectsPassed>(out_.sent[0].message));
    const auto& passed = std::get<ObjectsPassed>(out_.sent[0].message);
    ASSERT_EQ(passed.objects.size(), 1u);
    EXPECT_EQ(passed.objects[0].networkId, kCysCastle);
    EXPECT_EQ(passed.toActor, 2);
    ASSERT_EQ(out_.to<PlayerLeft>(6).size(), 1u);
    // The castle stays in the room, Di's to stream and to remove.
    stream(6, kCysCastle);
    send(6, encode(Remove{kCysCastle}));
    EXPECT_EQ(out_.to<ObjectRemoved>(6).size(), 0u);  // a removal goes to the others: there are none
    EXPECT_EQ(core_.dropsByKind().count("Remove: no such object"), 0u);
    EXPECT_EQ(core_.dropsByKind().count("Remove: only the owner removes an object"), 0u);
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
