/*
 * Drives a RoomCore directly with encoded client messages and checks which server messages reach
 * which peer, with no sockets and no real clock. Every message goes through send into
 * core_.receive, stamped with the fixture's hand-moved now_, and what the core answers is read
 * back from the recording outbox by peer and message type. A peer has to be connected and greeted
 * before a room request counts, so host and join do both first. The outbox keeps everything until
 * it is cleared, so a test that counts messages clears it once its set-up is done. The cases cover
 * seating, masters, objects and creation policies, calls, streams, protocol faults, rate limits
 * and server limits.
 */
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "protocol/ClientMessageCodec.h"
#include "protocol/MessageType.h"
#include "server/core/ServerLog.h"
#include "server/core/room/RoomCore.h"
#include "tests/support/LoggerCapture.h"
#include "tests/server/support/ServerChecks.h"
#include "tests/protocol/support/StreamValueChecks.h"

namespace kf::server {
namespace {

using namespace proto;
using test::RecordingOutbox;

// Fixture with one core and one outbox per test. Peer numbers are chosen by the test; actor
// numbers are given out by the room, and the two agree only where the seating order makes them.
class RoomCoreTest : public ::testing::Test {
protected:
    // The config is a parameter so that a derived fixture can run the same helpers against other
    // limits.
    explicit RoomCoreTest(RoomCoreConfig config = {}) : core_(config, out_) {}

    // Delivers at the current now_. Time stands still unless a test moves it, so all messages of
    // such a test fall in one instant and draw on the same burst allowance.
    void send(PeerId peer, const Bytes& bytes, Channel channel = Channel::Reliable) {
        core_.receive(peer, channel, bytes, now_);
    }
    // Connects before it sends the Hello, so a peer number can be used again in a later round. The
    // Hello alone from a peer already greeted gets it cut off.
    void greet(PeerId peer, const std::string& nickname = "", const std::string& appId = "app",
               const std::string& version = "1") {
        core_.connect(peer, now_);
        send(peer, encode(Hello{kProtocolVersion, appId, version, "eu", nickname}));
    }
    // Costs the peer two messages, the greeting and the create. With joinOpenRoom set the peer may
    // end up seated in somebody else's room, and then it is not the host.
    void host(PeerId peer, std::uint8_t seats = 2, bool joinOpenRoom = false, const CreationPolicy& policy = {}) {
        greet(peer, "host" + std::to_string(peer));
        send(peer, encode(CreateRoom{seats, joinOpenRoom, policy}));
    }
    // Sends the search alone and does not fall back on creating a room: without an open seat the
    // peer stays roomless and gets a JoinRandomFailed.
    void join(PeerId peer) {
        greet(peer, "guest" + std::to_string(peer));
        send(peer, encode(JoinRandomRoom{}));
    }
    // Peer 1 hosts (actor 1, master), peer 2 joins (actor 2).
    void duel() {
        // Hosting before joining fixes the actor numbers to equal the peer numbers, which later
        // checks lean on. The clear drops the joining messages, so counts start from zero.
        host(1);
        join(2);
        out_.clear();
    }
    // The id has to lie in the range of the sender's actor: 1'000'001 suits actor 1 and 2'000'001
    // suits actor 2. Any other id is dropped by the core.
    void create(PeerId peer, std::int32_t id, const std::string& name = "Unit") {
        send(peer, encode(Instantiate{id, name, {1, 2, 3}, {1, 0, 0, 0}}));
    }
    void call(PeerId peer, CallTarget target, const std::string& operation = "Ping") {
        send(peer, encode(CallRequest{7, target, operation, {}}));
    }

    // Declared before core_ because members are built in declaration order and the core's
    // constructor is handed this outbox.
    RecordingOutbox out_;
    RoomCore core_;
    std::uint64_t now_ = 1000;
};

TEST_F(RoomCoreTest, TheCreatorIsMasterTheSecondPlayerJoinsAndAThirdIsKeptOut) {
    host(1);
    const auto hosted = out_.to<JoinedRoom>(1);
    ASSERT_EQ(hosted.size(), 1u);
    EXPECT_EQ(hosted[0].actor, 1);
    EXPECT_EQ(hosted[0].masterActor, 1);
    EXPECT_EQ(hosted[0].maxPlayers, 2);

    join(2);
    const auto joined = out_.to<JoinedRoom>(2);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].roomName, hosted[0].roomName);
    EXPECT_EQ(joined[0].actor, 2);
    EXPECT_EQ(joined[0].masterActor, 1);
    // The joiner's own entry is in the list too, after the player seated before it.
    EXPECT_THAT(joined[0].players, ::testing::ElementsAre(PlayerInfo{1, "host1"}, PlayerInfo{2, "guest2"}));
    const auto entered = out_.to<PlayerEntered>(1);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].player, (PlayerInfo{2, "guest2"}));

    join(3);
    EXPECT_EQ(out_.to<JoinRandomFailed>(3).size(), 1u);
    EXPECT_TRUE(out_.to<JoinedRoom>(3).empty());
    // Peer 3 is connected and greeted but holds no seat, so it is not counted.
    EXPECT_EQ(core_.playerCount(), 2u);
}

TEST_F(RoomCoreTest, RandomJoinsStayWithinTheApplicationAndGameVersion) {
    host(1);
    struct Case {
        const char* appId;
        const char* version;
        bool joins;
    };
    // The matching pair comes last because it takes the only free seat. Placed earlier, it would
    // make the others fail for want of a seat and prove nothing about application or version.
    const Case cases[] = {{"app", "2", false}, {"other", "1", false}, {"", "", false}, {"app", "1", true}};
    PeerId peer = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.appId) + "/" + c.version);
        greet(peer, "", c.appId, c.version);
        send(peer, encode(JoinRandomRoom{}));
        EXPECT_EQ(out_.to<JoinedRoom>(peer).size(), c.joins ? 1u : 0u);
        EXPECT_EQ(out_.to<JoinRandomFailed>(peer).size(), c.joins ? 0u : 1u);
        ++peer;
    }
}

// Two players press battle together: both random joins fail before either room
// exists, then both ask to create one. The later create is seated in the earlier
// room, and its creator stays master.
TEST_F(RoomCoreTest, TwoSearchesThatFailTogetherMeetInTheFirstCreatorsRoom) {
    // Both searches have to be sent before either create; a search after the first create would
    // simply find that room.
    greet(1, "Ann");
    greet(2, "Bob");
    send(1, encode(JoinRandomRoom{}));
    send(2, encode(JoinRandomRoom{}));
    ASSERT_EQ(out_.to<JoinRandomFailed>(1).size(), 1u);
    ASSERT_EQ(out_.to<JoinRandomFailed>(2).size(), 1u);
    send(1, encode(CreateRoom{2, true}));
    send(2, encode(CreateRoom{2, true}));

    const auto first = out_.to<JoinedRoom>(1);
    const auto second = out_.to<JoinedRoom>(2);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].roomName, first[0].roomName);
    EXPECT_EQ(first[0].masterActor, 1);
    EXPECT_EQ(second[0].actor, 2);
    EXPECT_EQ(second[0].masterActor, 1);
    EXPECT_THAT(second[0].players, ::testing::ElementsAre(PlayerInfo{1, "Ann"}, PlayerInfo{2, "Bob"}));
    EXPECT_EQ(out_.to<PlayerEntered>(1).size(), 1u);
    EXPECT_TRUE(out_.to<CreateRoomFailed>(2).empty());
    EXPECT_EQ(core_.roomCount(), 1u);
}

// Such a create takes only a free seat a random join could take, and otherwise
// makes a room of its own; a plain create always makes one. In order: the host's
// room is open until the second case fills it.
TEST_F(RoomCoreTest, ACreateThatMayJoinTakesOnlyAFreeSeatOfItsOwnLobby) {
    host(1);
    const std::string hosted = out_.to<JoinedRoom>(1).at(0).roomName;
    struct Case {
        const char* name;
        const char* version;
        bool joinOpenRoom;
        bool joinsHost;
    };
    // The third case finds the host's room full and so opens a room with a free seat. That is the
    // open room the fourth case has to ignore.
    const Case cases[] = {
        {"another game version", "2", true, false},
        {"same game version", "1", true, true},
        {"the room has filled", "1", true, false},
        {"a plain create beside that open room", "1", false, false},
    };
    PeerId peer = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        greet(peer, "", "app", c.version);
        send(peer, encode(CreateRoom{2, c.joinOpenRoom}));
        const auto joined = out_.to<JoinedRoom>(peer);
        ASSERT_EQ(joined.size(), 1u);
        EXPECT_EQ(joined[0].roomName == hosted, c.joinsHost);
        // A peer is its own master exactly when it opened the room; one seated beside the host
        // sees the host's actor there.
        EXPECT_EQ(joined[0].masterActor == joined[0].actor, !c.joinsHost);
        ++peer;
    }
    EXPECT_EQ(out_.to<PlayerEntered>(1).size(), 1u);
    // The host's room and one each for the first, third and fourth cases; the second took a seat
    // instead.
    EXPECT_EQ(core_.roomCount(), 4u);
}

TEST_F(RoomCoreTest, WhenTheMasterLeavesTheOtherBecomesMasterAndTheLeaversObjectsGo) {
    duel();
    create(1, 1'000'001);
    create(2, 2'000'001);
    // The master leaves while both players own an object, so one request shows the hand-over of
    // the role and the removal of the leaver's object.
    send(1, encode(LeaveRoom{}));
    EXPECT_EQ(out_.to<LeftRoom>(1).size(), 1u);
    const auto left = out_.to<PlayerLeft>(2);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].actor, 1);
    EXPECT_EQ(left[0].masterActor, 2);

    join(3);  // the room has a free seat again
    const auto joined = out_.to<JoinedRoom>(3);
    ASSERT_EQ(joined.size(), 1u);
    // The newcomer gets 3, not the freed 1. Actor numbers decide the id ranges, so a reused number
    // would reuse the leaver's range as well.
    EXPECT_EQ(joined[0].actor, 3);
    EXPECT_EQ(joined[0].masterActor, 2);
    const auto objects = out_.to<ObjectCreated>(3);
    // Only actor 2's object is replayed to the newcomer; 1'000'001 went with its owner.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].networkId, 2'000'001);
}

TEST_F(RoomCoreTest, AnEmptyRoomIsClosedAndADisconnectCountsAsLeaving) {
    duel();
    // Peer 2 goes by disconnect and peer 1 by request. The room closes only when the second of
    // them is gone.
    core_.disconnect(2);
    EXPECT_EQ(out_.to<PlayerLeft>(1).size(), 1u);
    send(1, encode(LeaveRoom{}));
    EXPECT_EQ(core_.roomCount(), 0u);
    EXPECT_EQ(core_.playerCount(), 0u);
}

TEST_F(RoomCoreTest, AJoinerReceivesTheLiveObjectsInCreationOrder) {
    host(1);
    // The ids are created out of numeric order on purpose. After the removal the joiner has to see
    // 1'000'003 before 1'000'002, which a list sorted by id would give the other way round.
    for (std::int32_t id : {1'000'003, 1'000'001, 1'000'002}) create(1, id);
    send(1, encode(Remove{1'000'001}));
    join(2);
    std::vector<std::int32_t> ids;
    for (const auto& object : out_.to<ObjectCreated>(2)) {
        EXPECT_EQ(object.owner, 1);
        ids.push_back(object.networkId);
    }
    EXPECT_THAT(ids, ::testing::ElementsAre(1'000'003, 1'000'002));
}

TEST_F(RoomCoreTest, AnObjectIdMustBeFreeAndInTheSendersRange) {
    duel();
    struct Case {
        std::int32_t id;
        bool relayed;
    };
    // Sent by actor 1, whose range runs from 1'000'001 to 1'999'999; 1'000'000 itself lies outside
    // it. The order matters for the third case, which repeats the id the first one made live.
    const Case cases[] = {{1'000'001, true},  {1'999'999, true},  {1'000'001, false},  // already live
                          {2'000'001, false}, {1'000'000, false}, {5, false}, {-1'000'001, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        out_.clear();
        create(1, c.id);
        EXPECT_EQ(out_.to<ObjectCreated>(2).size(), c.relayed ? 1u : 0u);
    }
}

// A room whose creator lets the others hold one "Castle" each.
const CreationPolicy kOneCastle = CreationPolicy::only({{"Castle", 1}});

// In order, in one room: what each creation request meets.
TEST_F(RoomCoreTest, OthersCreateOnlyWhatTheCreatorAllowsAndOnlyAsManyAsLive) {
    host(1, 2, false, kOneCastle);
    join(2);
    // One creation request and its expected answer; an empty refusal means the object is made and
    // relayed to the other player.
    struct Case {
        const char* name;
        PeerId sender;
        std::int32_t id;
        const char* templateName;
        std::optional<CreationRefusal> refusal;
        std::int32_t removedFirst = 0;  // the sender removes this object of its own before asking
    };
    // The limit counts live copies, not requests made: 2'000'001 uses up the one castle, 2'000'002
    // is refused, and once 2'000'001 is removed 2'000'005 fits, which leaves no place for
    // 2'000'006.
    const Case cases[] = {
        {"the creator makes anything", 1, 1'000'001, "Unit", std::nullopt},
        {"and as many as it likes", 1, 1'000'002, "Castle", std::nullopt},
        {"", 1, 1'000'003, "Castle", std::nullopt},
        {"the other player makes its castle", 2, 2'000'001, "Castle", std::nullopt},
        {"but not a second", 2, 2'000'002, "Castle", CreationRefusal::NoCopyLeft},
        {"nor anything else", 2, 2'000'003, "Unit", CreationRefusal::TemplateNotAllowed},
        {"nor a name that differs in case", 2, 2'000'004, "castle", CreationRefusal::TemplateNotAllowed},
        {"a removed castle frees its place", 2, 2'000'005, "Castle", std::nullopt, 2'000'001},
        {"for one castle only", 2, 2'000'006, "Castle", CreationRefusal::NoCopyLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.id));
        if (c.removedFirst != 0) send(c.sender, encode(Remove{c.removedFirst}));
        // Cleared after the removal, or the other player's notice of it would break the check that
        // a refused request sends that player nothing.
        out_.clear();
        create(c.sender, c.id, c.templateName);
        const PeerId other = c.sender == 1 ? 2 : 1;
        EXPECT_EQ(out_.to<ObjectCreated>(other).size(), c.refusal ? 0u : 1u);
        const auto refused = out_.to<CreationRefused>(c.sender);
        ASSERT_EQ(refused.size(), c.refusal ? 1u : 0u);
        if (c.refusal) {
            EXPECT_EQ(refused[0].networkId, c.id);
            EXPECT_EQ(refused[0].reason, *c.refusal);
            EXPECT_EQ(out_.countTo(other), 0u) << "the other player heard of a refused object";
        }
        // A refusal is an ordinary answer, not a protocol violation, so the sender stays
        // connected.
        EXPECT_TRUE(out_.cutOff.empty());
    }
    // A joiner sees only what the room holds.
    send(2, encode(LeaveRoom{}));
    join(3);
    // The creator's unit and its two castles. The castle 2'000'005 left with peer 2.
    EXPECT_EQ(out_.to<ObjectCreated>(3).size(), 3u);
}

// What the creator declared holds for its room alone, and whoever is master of the
// moment: after the creator leaves, the remaining player is the room's authority.
TEST_F(RoomCoreTest, TheDeclarationBindsTheRoomsOthersWhoeverIsMaster) {
    struct Case {
        const char* name;
        CreationPolicy policy;
        bool joinsBeforehand;  // another room, open, is joined by this create
        bool unitRelayed;
    };
    const Case cases[] = {
        {"no declaration: open", {}, false, true},
        {"a declaration of nothing", CreationPolicy::only({}), false, false},
        {"one castle", kOneCastle, false, false},
        {"a joiner's declaration binds nobody", kOneCastle, true, true},
    };
    PeerId peer = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PeerId creator = peer++;
        const PeerId other = peer++;
        if (c.joinsBeforehand) {
            // The other peer opens the room first, so the creator's create is seated there as the
            // second player. Its policy arrives with the request but must not bind anyone, not
            // even itself.
            host(other, 2, false, {});
            host(creator, 2, true, c.policy);
        } else {
            host(creator, 2, false, c.policy);
            join(other);
        }
        // Both actor numbers are read before the clear below, which discards the JoinedRoom
        // records they come from.
        const std::int32_t otherActor = out_.to<JoinedRoom>(other).at(0).actor;
        const std::int32_t creatorActor = out_.to<JoinedRoom>(creator).at(0).actor;
        const PeerId nonMaster = c.joinsBeforehand ? creator : other;
        const std::int32_t nonMasterActor = c.joinsBeforehand ? creatorActor : otherActor;
        const PeerId master = c.joinsBeforehand ? other : creator;
        out_.clear();
        // The id is built from the sender's own actor number, so a refusal can only come from the
        // policy. Actor 2, for example, asks for 2 * kIdsPerActor + 1.
        create(nonMaster, nonMasterActor * kIdsPerActor + 1, "Unit");
        EXPECT_EQ(out_.to<ObjectCreated>(master).size(), c.unitRelayed ? 1u : 0u);
        EXPECT_EQ(out_.to<CreationRefused>(nonMaster).size(), c.unitRelayed ? 0u : 1u);
        // Both leave so that the room closes; a seat left open here could catch the next case's
        // search.
        send(master, encode(LeaveRoom{}));
        send(nonMaster, encode(LeaveRoom{}));
    }

    // The creator leaves: the other player, now master, makes what it likes; a newcomer is bound.
    host(50, 2, false, kOneCastle);
    join(51);
    send(50, encode(LeaveRoom{}));
    join(52);
    out_.clear();
    create(51, 2 * kIdsPerActor + 1, "Unit");
    EXPECT_EQ(out_.to<ObjectCreated>(52).size(), 1u);
    // The policy outlives the creator who declared it: peer 52 is refused a unit but may still
    // make its one castle.
    create(52, 3 * kIdsPerActor + 1, "Unit");
    EXPECT_EQ(out_.to<CreationRefused>(52).size(), 1u);
    create(52, 3 * kIdsPerActor + 2, "Castle");
    // One and not two: the castle of peer 52 arrives, while peer 51's own unit is not echoed back
    // to it.
    EXPECT_EQ(out_.to<ObjectCreated>(51).size(), 1u);
}

TEST_F(RoomCoreTest, OnlyTheOwnerRemovesAnObject) {
    duel();
    create(1, 1'000'001);
    out_.clear();
    // A removal by anyone but the owner is dropped without a word to the other player, and the
    // object stays live for the owner's own removal below.
    send(2, encode(Remove{1'000'001}));
    EXPECT_TRUE(out_.to<ObjectRemoved>(1).empty());
    send(1, encode(Remove{1'000'001}));
    const auto removed = out_.to<ObjectRemoved>(2);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].networkId, 1'000'001);
}

TEST_F(RoomCoreTest, CallsCarryTheSendersActorAndGoWhereTheyAreAddressed) {
    duel();
    struct Case {
        PeerId sender;
        CallTarget target;
        std::size_t toPeer1;
        std::size_t toPeer2;
    };
    // A call to all is run by its sender itself; the server sends it to the others.
    const Case cases[] = {
        {1, CallTarget::All, 0, 1},          {1, CallTarget::Others, 0, 1}, {1, CallTarget::MasterClient, 1, 0},
        {2, CallTarget::All, 1, 0},          {2, CallTarget::Others, 1, 0}, {2, CallTarget::MasterClient, 1, 0},
    };
    // Peer numbers can be compared with the delivered actor numbers because duel seats peer 1 as
    // actor 1 and peer 2 as actor 2. A master calling the master gets its own call back from the
    // server.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sender) + " to " + callTargetName(c.target));
        out_.clear();
        call(c.sender, c.target);
        const auto to1 = out_.to<CallDelivered>(1);
        const auto to2 = out_.to<CallDelivered>(2);
        EXPECT_EQ(to1.size(), c.toPeer1);
        EXPECT_EQ(to2.size(), c.toPeer2);
        for (const auto& delivered : to1) EXPECT_EQ(delivered.sender, static_cast<std::int32_t>(c.sender));
        for (const auto& delivered : to2) EXPECT_EQ(delivered.sender, static_cast<std::int32_t>(c.sender));
    }
}

TEST_F(RoomCoreTest, ACallToTheMasterFollowsTheMasterOfTheMoment) {
    duel();
    // Peer 1 was master, so the role falls to peer 2 and its call to the master returns to itself.
    core_.disconnect(1);
    out_.clear();
    call(2, CallTarget::MasterClient);
    EXPECT_EQ(out_.to<CallDelivered>(2).size(), 1u);
}

TEST_F(RoomCoreTest, StreamsAreRelayedForTheSendersOwnObjectsOnly) {
    duel();
    create(1, 1'000'001);
    create(2, 2'000'001);
    const CompactBuffer values = proto::test::compacted({100.0f, glm::vec3(1, 2, 3)});
    out_.clear();
    // Three entries go out: the sender's own object, one of the other player's and an id nobody
    // made. Only the first survives, and the rest of the message is relayed without the other two.
    send(1, encode(StreamUpdate{5, {{1'000'001, values.view()}, {2'000'001, values.view()}, {99, values.view()}}, 1, 2}),
         Channel::Stream);
    const auto streams = out_.to<StreamDelivered>(2);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].sender, 1);
    EXPECT_EQ(streams[0].tick, 5);
    EXPECT_EQ(streams[0].part, 1);
    EXPECT_EQ(streams[0].baseAge, 2);
    ASSERT_EQ(streams[0].entries.size(), 1u);
    EXPECT_EQ(streams[0].entries[0].networkId, 1'000'001);
    EXPECT_EQ(streams[0].entries[0].values, unpackCompact(values.view()));

    // With its only entry filtered out, the update is not relayed at all, not even as an empty
    // one.
    send(2, encode(StreamUpdate{6, {{1'000'001, values.view()}}}), Channel::Stream);
    EXPECT_TRUE(out_.to<StreamDelivered>(1).empty());
}

TEST_F(RoomCoreTest, AStreamAckReachesTheStreamsSenderAloneStampedWithWhoReceived) {
    duel();
    out_.clear();
    // The actor field changes its meaning on the way: sent, it names whose stream is acknowledged
    // (1); delivered, it names who received it (2). Tick and part pass through unchanged.
    send(2, encode(StreamAck{1, 40'000, 3}), Channel::Stream);
    const auto acked = out_.to<StreamAcked>(1);
    ASSERT_EQ(acked.size(), 1u);
    EXPECT_EQ(acked[0].actor, 2);
    EXPECT_EQ(acked[0].tick, 40'000);
    EXPECT_EQ(acked[0].part, 3);
    EXPECT_TRUE(out_.to<StreamAcked>(2).empty());
    // One for itself, for nobody, or for a player gone is let go.
    for (const std::int32_t actor : {2, 9}) send(2, encode(StreamAck{actor, 1, 0}), Channel::Stream);
    core_.disconnect(1);
    out_.clear();
    send(2, encode(StreamAck{1, 2, 0}), Channel::Stream);
    EXPECT_TRUE(out_.to<StreamAcked>(1).empty());
    EXPECT_TRUE(out_.to<StreamAcked>(2).empty());
}

TEST_F(RoomCoreTest, OnlyTheMasterSetsTheRoomsSceneAndJoinersFindIt) {
    host(1);
    // Set while the host is alone, so the joiner can learn the scene only from its JoinedRoom
    // message.
    send(1, encode(LoadScene{"Lobby"}));
    join(2);
    const auto joined = out_.to<JoinedRoom>(2);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].scene, "Lobby");

    // Peer 2 is not the master, so its request must change nothing; the master's next request
    // shows that the scene can still be changed.
    send(2, encode(LoadScene{"Elsewhere"}));
    EXPECT_TRUE(out_.to<SceneChanged>(1).empty());
    send(1, encode(LoadScene{"Battle"}));
    const auto changed = out_.to<SceneChanged>(2);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].scene, "Battle");
}

TEST_F(RoomCoreTest, ANicknameChangeReachesTheOtherPlayer) {
    duel();
    send(2, encode(SetNickname{"Bobby"}));
    const auto renamed = out_.to<NicknameChanged>(1);
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0].player, (PlayerInfo{2, "Bobby"}));
}

TEST_F(RoomCoreTest, RoomRequestsOutsideTheRulesAreRefused) {
    struct Case {
        const char* name;
        std::uint8_t seats;
        bool joinOpenRoom;
        RoomRefusal reason;
    };
    const Case cases[] = {{"no seats", 0, false, RoomRefusal::InvalidSeatCount},
                          {"three seats", 3, false, RoomRefusal::InvalidSeatCount},
                          {"three seats, may join", 3, true, RoomRefusal::InvalidSeatCount},
                          // a one-seat room could never take the player it was matched with
                          {"one seat, may join", 1, true, RoomRefusal::InvalidSeatCount}};
    PeerId peer = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host(peer, c.seats, c.joinOpenRoom);
        const auto failed = out_.to<CreateRoomFailed>(peer);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].reason, c.reason);
        ++peer;
    }
    // The same peer now hosts with valid seats, and its second create is refused because it
    // already sits in a room. The room count of 1 also shows that the refused requests above left
    // no rooms behind.
    host(peer);
    send(peer, encode(CreateRoom{2}));
    const auto again = out_.to<CreateRoomFailed>(peer);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].reason, RoomRefusal::AlreadyInRoom);
    EXPECT_EQ(core_.roomCount(), 1u);
}

TEST_F(RoomCoreTest, AOneSeatRoomTakesNoJoiners) {
    // One seat is allowed for a plain create. The creator fills it at once, so the room is never
    // open to a search.
    host(1, 1);
    join(2);
    EXPECT_EQ(out_.to<JoinRandomFailed>(2).size(), 1u);
}

TEST_F(RoomCoreTest, PeersThatBreakTheProtocolAreCutOffAndLeaveTheirRoom) {
    struct Case {
        const char* name;
        Bytes bytes;
        DisconnectCode code;
    };
    // The truncated call has a valid type byte but ends before its fields do. The policy is
    // malformed because it allows zero copies of a template. Each case has to be caught on its own
    // message, since the greeting and the join before it are valid.
    const Case cases[] = {
        {"garbage", {0xDE, 0xAD, 0xBE, 0xEF}, DisconnectCode::ProtocolViolation},
        {"second hello", encode(Hello{kProtocolVersion, "app", "1", "", ""}), DisconnectCode::ProtocolViolation},
        {"truncated call", {static_cast<std::uint8_t>(MessageType::Call), 1, 0}, DisconnectCode::ProtocolViolation},
        {"malformed creation policy", encode(CreateRoom{2, false, CreationPolicy::only({{"Castle", 0}})}),
         DisconnectCode::ProtocolViolation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round seats both peers afresh, which works because greet reconnects them first,
        // including the peer cut off in the round before.
        duel();
        send(2, c.bytes);
        EXPECT_THAT(out_.cutOff, ::testing::ElementsAre(std::pair<PeerId, DisconnectCode>(2, c.code)));
        EXPECT_EQ(out_.to<PlayerLeft>(1).size(), 1u);
        out_.clear();
        // A call to all would reach peer 1 if the sender were still seated, so an empty outbox
        // shows that the message was ignored.
        call(2, CallTarget::All);  // the cut-off peer is heard no more
        EXPECT_TRUE(out_.sent.empty());
        // Closes the room, so the next round starts in a new one with actors 1 and 2 again.
        send(1, encode(LeaveRoom{}));
    }
}

TEST_F(RoomCoreTest, APeerMustGreetFirstInItsOwnProtocolVersion) {
    core_.connect(1, now_);
    // No Hello has been sent, so even a well-formed request ends the connection. A Hello of
    // another protocol version gets a code of its own, distinct from a plain violation.
    send(1, encode(JoinRandomRoom{}));
    EXPECT_THAT(out_.cutOff, ::testing::ElementsAre(std::pair<PeerId, DisconnectCode>(1, DisconnectCode::ProtocolViolation)));
    core_.connect(2, now_);
    send(2, encode(Hello{kProtocolVersion + 1, "app", "1", "", ""}));
    EXPECT_EQ(out_.cutOff.back(), (std::pair<PeerId, DisconnectCode>(2, DisconnectCode::VersionMismatch)));
}

TEST_F(RoomCoreTest, AFloodIsDroppedAndAPeerThatKeepsFloodingIsCutOff) {
    duel();
    kf::test::LoggerCapture log(serverLog());
    const RateLimits limits;
    int delivered = 0;
    // now_ never moves, so no allowance comes back and the burst is all the peer has. The loop
    // ends at the cut-off; 2000 is only a bound in case none comes.
    for (int i = 0; i < 2000 && out_.cutOff.empty(); ++i) {
        call(2, CallTarget::Others);
        delivered = static_cast<int>(out_.to<CallDelivered>(1).size());
    }
    // The burst allowance, less the greeting and the join the peer sent before.
    EXPECT_EQ(delivered, static_cast<int>(limits.messageBurst) - 2);
    ASSERT_EQ(out_.cutOff.size(), 1u);
    EXPECT_EQ(out_.cutOff[0], (std::pair<PeerId, DisconnectCode>(2, DisconnectCode::Flood)));
    // All within one millisecond: the drops say so once.
    EXPECT_EQ(log.linesWith("over its message rate").size(), 1u);
}

// A hostile peer within the message rate: every faulty message is dropped and
// counted, but each kind writes a line a second at most, with the count so far.
TEST_F(RoomCoreTest, AFloodOfFaultyMessagesWritesALineASecondPerKindWithTheCount) {
    duel();
    // Owned by actor 1, so peer 2's removal and stream entry for it fail on ownership and not
    // because the object is missing.
    const std::int32_t mastersObject = kIdsPerActor + 1;
    create(1, mastersObject);
    kf::test::LoggerCapture log(serverLog());
    const CompactBuffer values = proto::test::compacted({1.0f});
    struct Case {
        const char* kind;
        Bytes message;
        Channel channel = Channel::Reliable;
    };
    // The first id lies in peer 2's own range but was never created, which keeps that kind apart
    // from the ownership one.
    const std::vector<Case> cases = {
        {"Remove: no such object", encode(Remove{2 * kIdsPerActor + 77})},
        {"Remove: only the owner removes an object", encode(Remove{mastersObject})},
        {"Instantiate: network id outside the sender's range", encode(Instantiate{5, "Unit", {}, {1, 0, 0, 0}})},
        {"Stream: entries for objects of other players",
         encode(StreamUpdate{1, {{mastersObject, values.view()}}}), Channel::Stream},
    };
    // 3.2 s at 60 of each a second (240 a second in all): a line at the start and one each second after.
    constexpr int kTicks = 200;
    for (int tick = 0; tick < kTicks; ++tick) {
        // The clock steps 16 ms a round, 3200 ms in all. The first drop is at 1016 and a line is
        // due again only after a full second, so the last of the four comes shortly after 4000,
        // before the run ends at 4200.
        now_ += 16;
        for (const Case& c : cases) send(2, c.message, c.channel);
    }
    EXPECT_TRUE(out_.cutOff.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto lines = log.linesWith(std::string("[") + c.kind + ": ");
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_THAT(lines.front(), ::testing::HasSubstr(": 1 dropped]"));
        EXPECT_THAT(lines.front(), ::testing::StartsWith("warning peer 2 (actor 2): "));
        // The count takes in every dropped message, all 200 of the kind, and not just the four
        // that were logged.
        EXPECT_EQ(core_.dropsByKind().at(c.kind), kTicks);
    }
    // Four lines for each of the four kinds, 16 in all, so no other drop was logged on the side.
    EXPECT_EQ(log.linesWith("dropped").size(), 4 * cases.size());
}

TEST_F(RoomCoreTest, ASteadyDuelRateIsNeverLimited) {
    duel();
    // 60 calls a second, each player, for a minute.
    for (int tick = 0; tick < 3600; ++tick) {
        // 3600 steps of 16 ms make 57.6 s of the core's time. Unlike in the flood test the clock
        // moves between calls, so the allowance refills as it is used.
        now_ += 16;
        call(1, CallTarget::Others);
        call(2, CallTarget::MasterClient);
    }
    EXPECT_TRUE(out_.cutOff.empty());
    EXPECT_EQ(out_.to<CallDelivered>(1).size(), 3600u);
    EXPECT_EQ(out_.to<CallDelivered>(2).size(), 3600u);
    EXPECT_EQ(core_.stats().messagesDropped, 0u);
}

// A free function because its result is needed for the base class constructor, before the derived
// fixture exists. Limits not set here keep their defaults.
RoomCoreConfig smallServer() {
    RoomCoreConfig config;
    config.maxRooms = 1;
    config.maxObjectsPerRoom = 2;
    return config;
}

// The same helpers on a server with room for one room and two objects in it.
class SmallServerTest : public RoomCoreTest {
protected:
    SmallServerTest() : RoomCoreTest(smallServer()) {}
};

TEST_F(SmallServerTest, RoomAndObjectLimitsRefuseOnlyWhatIsOverThem) {
    host(1);
    // Peer 1 already holds the only room, so this valid request fails for the server's limit
    // alone.
    host(3);
    const auto refused = out_.to<CreateRoomFailed>(3);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].reason, RoomRefusal::ServerFull);
    // A full server still seats a search in a room that has a free seat.
    greet(2);
    // Being seated in peer 1's room opens no new one, so the room limit does not apply.
    send(2, encode(CreateRoom{2, true}));
    EXPECT_EQ(out_.to<JoinedRoom>(2).size(), 1u);

    for (std::int32_t id : {1'000'001, 1'000'002, 1'000'003}) create(1, id);
    // The third object is over the limit of two and is not relayed. Its sender is not cut off for
    // asking.
    EXPECT_EQ(out_.to<ObjectCreated>(2).size(), 2u);
    EXPECT_TRUE(out_.cutOff.empty());
}

}  // namespace
}  // namespace kf::server
