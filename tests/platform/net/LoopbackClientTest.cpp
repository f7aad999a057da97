// Client behaviour that the deterministic loopback lets us pin to the frame.
#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/localserver/LoopbackHub.h"
#include "platform/net/NetLog.h"
#include "tests/platform/net/support/TestWorld.h"
#include "tests/support/LoggerCapture.h"

namespace kf::net::test {
namespace {

using ::testing::ElementsAre;

// Two players share one hub, and time moves only when frame() is called, so a test can count the
// frames a message takes. Most tests call duel() first, often sharedProbe() next, then act through
// one player's client and look for the effect in the other's bridge and events. The bridge holds
// the objects a player sees, with the calls and stream values each has received. The client joins
// second and is therefore actor 2, the number that several expectations name.
class LoopbackClient : public ::testing::Test {
protected:
    void frame() {
        hub_.advance(kFrame);
        master_.frame();
        client_.frame();
    }
    // The condition is tested before each frame, so one that already holds costs no time, and once
    // more after the last, so an effect of the final frame still counts. The default limit of 300
    // frames is 5 s of game time at 60 frames a second.
    bool runUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i) frame();
        return done();
    }
    // Both seated, the master having created the room and seen the client arrive.
    void duel(const proto::CreationPolicy& othersMayCreate = {}) {
        const ConnectionSettings settings{"127.0.0.1", 1, kAppId, "test"};
        master_.client->connect(settings, kGameVersion);
        client_.client->connect(settings, kGameVersion);
        // A fatal assertion returns only from this helper, not from the test that called it, which
        // is why callers wrap duel() in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(runUntil([&] { return master_.client->isConnected() && client_.client->isConnected(); }));
        master_.client->createRoom(proto::kMaxSeats, othersMayCreate);
        // The random join needs an open room to find, so the client asks only once the master is
        // in its room.
        ASSERT_TRUE(runUntil([&] { return master_.client->inRoom(); }));
        client_.client->joinRandomRoom();
        ASSERT_TRUE(runUntil([&] { return client_.client->inRoom() && master_.client->players().size() == 2; }));
    }
    NetworkId sharedProbe() {
        const NetworkId probe = master_.client->instantiate("Probe", {}, {1, 0, 0, 0});
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. If the copy never arrives the test goes on with an id the client does
        // not know.
        EXPECT_TRUE(runUntil([&] { return client_.bridge.findByNetworkId(probe) != nullptr; }));
        return probe;
    }

    // Must stay declared before the players: members are built in declaration order, and both
    // initialisers below call makeTransport() on it. It is also destroyed after them.
    LoopbackHub hub_;
    TestPlayer master_{std::make_unique<NetworkClient>(hub_.makeTransport())};
    TestPlayer client_{std::make_unique<NetworkClient>(hub_.makeTransport())};
};

TEST_F(LoopbackClient, QueuedMessagesLeaveAtTheSendRate) {
    ASSERT_NO_FATAL_FAILURE(duel());
    const NetworkId probe = sharedProbe();
    struct Case {
        int rate;
        int arrivalFrame;  // at 60 frames a second
    };
    // A call waits one whole send interval: at 10 a second that is 100 ms, or 6 frames of a
    // sixtieth of a second. The cases run on one connection, so each count also relies on the new
    // rate starting a fresh interval.
    for (const Case c : {Case{60, 1}, Case{30, 2}, Case{10, 6}}) {
        SCOPED_TRACE(c.rate);
        FakeObject* copy = client_.bridge.findByNetworkId(probe);
        // All cases use the same copy, and the loop below waits for its call list to stop being
        // empty, so the previous case's call has to go.
        copy->calls.clear();
        master_.client->setSendRate(c.rate);
        ASSERT_TRUE(master_.client->rpc(probe, "Ping", CallTarget::Others));
        int frames = 0;
        // The cap of 100 frames turns a call that never arrives into a failed comparison instead
        // of an endless loop.
        while (copy->calls.empty() && frames < 100) {
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.arrivalFrame);
    }
}

// The master's room lets the client hold one "Castle": what else the client creates
// never reaches the master, and the client is told and loses its own copy.
TEST_F(LoopbackClient, ObjectsTheRoomsPolicyRefusesReachNobodyAndLeaveTheirCreator) {
    ASSERT_NO_FATAL_FAILURE(duel(proto::CreationPolicy::only({{"Castle", 1}})));
    // instantiate() hands out an id at once, before the room has judged the creation. That is why
    // refused objects have ids here to look up afterwards.
    const NetworkId castle = client_.client->instantiate("Castle", {}, {1, 0, 0, 0});
    const NetworkId probe = client_.client->instantiate("Probe", {}, {1, 0, 0, 0});
    const NetworkId secondCastle = client_.client->instantiate("Castle", {}, {1, 0, 0, 0});
    // Waits for the answer to the last creation asked for, so that the answer to the earlier
    // probe, checked next, is in as well.
    ASSERT_TRUE(runUntil([&] { return client_.events.has("creation refused " + std::to_string(secondCastle) + ": " +
                                                         proto::creationRefusalName(proto::CreationRefusal::NoCopyLeft)); }));
    EXPECT_TRUE(client_.events.has("creation refused " + std::to_string(probe) + ": " +
                                   proto::creationRefusalName(proto::CreationRefusal::TemplateNotAllowed)));
    EXPECT_NE(master_.bridge.findByNetworkId(castle), nullptr);
    EXPECT_NE(client_.bridge.findByNetworkId(castle), nullptr);
    for (const NetworkId refused : {probe, secondCastle}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(master_.bridge.findByNetworkId(refused), nullptr);
        EXPECT_EQ(client_.bridge.findByNetworkId(refused), nullptr);
        EXPECT_FALSE(client_.client->isOwnedLocally(refused));
    }
    // The master is bound by nothing.
    const NetworkId masters = master_.client->instantiate("Probe", {}, {1, 0, 0, 0});
    // This also shows that the refusals did no harm to the connection: the client still receives
    // what others create.
    EXPECT_TRUE(runUntil([&] { return client_.bridge.findByNetworkId(masters) != nullptr; }));
    EXPECT_TRUE(master_.client->inRoom());
    EXPECT_TRUE(client_.client->inRoom());
}

TEST_F(LoopbackClient, MessagesHeldDuringALoadArriveInTheirOrderOnceTheSceneHasStarted) {
    ASSERT_NO_FATAL_FAILURE(duel());
    client_.bridge.setLoadFrames(10);
    client_.bridge.loadScene("Elsewhere");
    // The creation is held back along with the two calls. If the calls were handed over before it,
    // they would find no object to run on.
    const NetworkId probe = master_.client->instantiate("Probe", {}, {1, 0, 0, 0});
    master_.client->rpc(probe, "Spawn", CallTarget::Others, {glm::vec3(1, 2, 3), 4});
    master_.client->rpc(probe, "Ping", CallTarget::Others);
    // Nine of the ten loading frames: the scene is still loading and not even the object may exist
    // yet. The tenth frame ends the load and delivers all that was held, within that same frame.
    for (int i = 0; i < 9; ++i) frame();
    EXPECT_TRUE(client_.bridge.isLoading());
    EXPECT_EQ(client_.bridge.findByNetworkId(probe), nullptr);
    frame();
    const FakeObject* copy = client_.bridge.findByNetworkId(probe);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->calls.size(), 2u);
    EXPECT_EQ(copy->calls[0].operation, "Spawn");
    EXPECT_EQ(copy->calls[1].operation, "Ping");
}

TEST_F(LoopbackClient, DisconnectingInARoomLeavesItFirstAndTakesTheRoomsObjects) {
    ASSERT_NO_FATAL_FAILURE(duel());
    sharedProbe();
    client_.client->disconnect();
    ASSERT_TRUE(runUntil([&] { return client_.client->state() == ConnectionState::Disconnected; }));
    // ElementsAre compares the whole list, so an additional event fails the test just as a wrong
    // order does.
    EXPECT_THAT(client_.events.events,
                ElementsAre("connected", "joined", "left room", "disconnected: disconnected by the game"));
    EXPECT_TRUE(client_.bridge.objects().empty());
    EXPECT_TRUE(master_.events.has("left 2"));
}

TEST_F(LoopbackClient, ABurstOverTheServersRateLeavesPacedAndArrivesWhole) {
    ASSERT_NO_FATAL_FAILURE(duel());
    const NetworkId probe = sharedProbe();
    FakeObject* copy = client_.bridge.findByNetworkId(probe);
    copy->calls.clear();
    // 1,000 calls in one frame: more than the server takes in a second, and
    // more than its burst, so unpaced they would be dropped and the sender cut off.
    for (int i = 0; i < 1000; ++i) master_.client->rpc(probe, "Ping", CallTarget::Others);
    // The limit is twice the usual one, since pacing spreads the calls over several seconds. The
    // count has to reach exactly 1000, so a single dropped call makes the wait run out.
    EXPECT_TRUE(runUntil([&] { return copy->calls.size() == 1000; }, 600));
    EXPECT_TRUE(master_.client->inRoom());
    EXPECT_TRUE(client_.client->inRoom());
}

TEST(LoopbackClientFlood, AClientThatFloodsIsCutOffAndTheOtherPlayerStays) {
    // A client without the pacing, as a hostile or broken one would be.
    ClientOptions unpaced;
    // Budgets this large never hold back the 1000 calls made below, so they reach the server as
    // one burst.
    unpaced.messagesPerSecond = unpaced.messageBurst = 1e9;
    unpaced.bytesPerSecond = unpaced.byteBurst = 1e12;
    LoopbackHub hub;
    TestPlayer master{std::make_unique<NetworkClient>(hub.makeTransport())};
    TestPlayer flooder{std::make_unique<NetworkClient>(hub.makeTransport(), nullptr, unpaced)};
    const auto runUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            hub.advance(kFrame);
            master.frame();
            flooder.frame();
        }
        return done();
    };
    const ConnectionSettings settings{"127.0.0.1", 1, kAppId, "test"};
    master.client->connect(settings, kGameVersion);
    flooder.client->connect(settings, kGameVersion);
    ASSERT_TRUE(runUntil([&] { return master.client->isConnected() && flooder.client->isConnected(); }));
    master.client->createRoom();
    ASSERT_TRUE(runUntil([&] { return master.client->inRoom(); }));
    flooder.client->joinRandomRoom();
    ASSERT_TRUE(runUntil([&] { return flooder.client->inRoom() && master.client->players().size() == 2; }));
    const NetworkId probe = master.client->instantiate("Probe", {}, {1, 0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return flooder.bridge.findByNetworkId(probe) != nullptr; }));

    for (int i = 0; i < 1000; ++i) flooder.client->rpc(probe, "Ping", CallTarget::Others);
    ASSERT_TRUE(runUntil([&] { return flooder.client->state() == ConnectionState::Disconnected; }));
    EXPECT_TRUE(flooder.events.has("disconnected: sent messages faster than the room server allows"));
    // The flooder's own disconnection and the notice to the master are separate messages that may
    // arrive in different frames, so each has its own wait.
    ASSERT_TRUE(runUntil([&] { return master.events.has("left 2"); }));
    EXPECT_TRUE(master.client->inRoom());
}

TEST_F(LoopbackClient, WhatTheServerWouldRefuseIsNotSentAndTheConnectionSurvives) {
    ASSERT_NO_FATAL_FAILURE(duel());
    const NetworkId probe = sharedProbe();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(master_.client->instantiate("Probe", {nan, 0, 0}, {1, 0, 0, 0}), kNoNetworkId);
    EXPECT_EQ(master_.client->instantiate(std::string(65, 'T'), {}, {1, 0, 0, 0}), kNoNetworkId);
    // Each entry breaks one rule only, and the sized ones go over their limit by a single element,
    // so that a limit off by one shows up.
    const std::vector<std::pair<const char*, std::vector<WireValue>>> refusedArgs = {
        {"a NaN", {nan}},
        {"a text too long", {std::string(proto::kMaxTextValueBytes + 1, 'x')}},
        {"too many arguments", std::vector<WireValue>(proto::kMaxCallArguments + 1, 1)},
        {"too long an int array", {std::vector<std::int32_t>(proto::kMaxIntArrayLength + 1)}},
    };
    for (const auto& [name, args] : refusedArgs) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(master_.client->rpc(probe, "AllTypes", CallTarget::Others, args));
    }
    EXPECT_FALSE(master_.client->rpc(probe, std::string(65, 'o'), CallTarget::Others));
    // A stream has no return value to check, unlike a call. That its NaN was held back is seen
    // further down, where the copy has read nothing.
    master_.bridge.findByNetworkId(probe)->stream = [&] { return std::vector<WireValue>{nan}; };

    ASSERT_TRUE(master_.client->rpc(probe, "Ping", CallTarget::Others));
    const FakeObject* copy = client_.bridge.findByNetworkId(probe);
    ASSERT_TRUE(runUntil([&] { return !copy->calls.empty(); }));
    // A further second of frames gives anything wrongly sent the time to arrive. The copy must
    // still hold the one good call and no stream value.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(copy->calls.size(), 1u);
    EXPECT_TRUE(copy->streamReads.empty());
    EXPECT_TRUE(master_.client->inRoom());
    EXPECT_TRUE(client_.client->inRoom());
}

// A hostile client calls the master's objects as fast as the server lets it: each
// bad call is dropped and counted, and each kind costs a line a second with the count.
TEST_F(LoopbackClient, AFloodOfBadCallsWritesALineASecondPerKindWithTheCount) {
    ASSERT_NO_FATAL_FAILURE(duel());
    const NetworkId probe = sharedProbe();
    // An object only the hostile client knows: the master has no such object.
    const NetworkId phantom = 77;
    // Registered on the client alone, so its calls to this id go out and fail only when the master
    // looks for the object.
    ASSERT_TRUE(client_.client->registerSceneObject(phantom, ObjectHandle{999}));
    kf::test::LoggerCapture log(netLog());
    struct Case {
        const char* kind;
        NetworkId id;
        const char* operation;
        std::vector<WireValue> args;
    };
    const std::vector<Case> cases = {
        {"call: no object here", phantom, "Ping", {}},
        {callResultName(CallResult::UnknownOperation), probe, "Explode", {}},
        {callResultName(CallResult::WrongArguments), probe, "Spawn", {std::string("Knight"), 3.0f}},
    };
    // 3 s of frames, a call of each kind each frame (180 a second in all).
    constexpr int kFrames = 180;
    for (int i = 0; i < kFrames; ++i) {
        // The master is the target, so its counters and log are the ones to read. Three kinds at
        // 60 frames a second make the 180 calls a second.
        for (const Case& c : cases) ASSERT_TRUE(client_.client->rpc(c.id, c.operation, CallTarget::MasterClient, c.args));
        frame();
    }
    // The last kind is sent last in each frame, so once its count is full the other kinds are
    // expected to be complete too.
    ASSERT_TRUE(runUntil([&] { return master_.client->dropsByKind()[cases.back().kind] == kFrames; }));
    EXPECT_TRUE(client_.client->inRoom());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(master_.client->dropsByKind()[c.kind], kFrames);
        const auto lines = log.linesWith(std::string("[") + c.kind + ": ");
        // The first at once, then one a second: the 3 s of calls (and their last stragglers) take 3 or 4.
        EXPECT_GE(lines.size(), 3u);
        EXPECT_LE(lines.size(), 4u);
        ASSERT_FALSE(lines.empty());
        // The first drop of a kind is written at once, so its line counts 1. Later lines carry
        // what gathered in between.
        EXPECT_THAT(lines.front(), ::testing::HasSubstr(": 1 dropped]"));
        EXPECT_THAT(lines.front(), ::testing::HasSubstr("from actor 2"));
    }
    // Counts the lines of all kinds together, at most 4 for each of 3 kinds, so 12 where 540 calls
    // were dropped.
    EXPECT_LE(log.linesWith("dropped").size(), 4 * cases.size());
}

TEST_F(LoopbackClient, ALongNicknameIsShortenedAtACharacterBoundary) {
    ASSERT_NO_FATAL_FAILURE(duel());
    const std::string name = std::string(31, 'a') + "é";  // 33 bytes; the accent does not fit
    client_.client->setNickname(name);
    // A cut after 32 bytes would keep the first half of the two-byte accent and leave invalid
    // UTF-8, so the whole character goes and 31 bytes remain.
    EXPECT_EQ(client_.client->nickname(), std::string(31, 'a'));
    ASSERT_TRUE(runUntil([&] { return master_.client->findPlayer(2)->nickname == std::string(31, 'a'); }));
}

TEST_F(LoopbackClient, RequestsOutOfStateAreRefused) {
    const ConnectionSettings settings{"127.0.0.1", 1, kAppId, "test"};
    // No frame runs in this test, so nothing is ever exchanged with the server and each answer
    // comes from the client's own state at the time of the call.
    EXPECT_FALSE(client_.client->joinRandomRoom());
    EXPECT_FALSE(client_.client->rpc(kMatchControllerId, "StartGame", CallTarget::All));
    EXPECT_EQ(client_.client->instantiate("Probe", {}, {1, 0, 0, 0}), kNoNetworkId);
    EXPECT_TRUE(client_.client->connect(settings, kGameVersion));
    EXPECT_FALSE(client_.client->connect(settings, kGameVersion));
    EXPECT_FALSE(client_.client->connect({"127.0.0.1", 1, std::string(65, 'a'), ""}, kGameVersion));
    EXPECT_FALSE(client_.client->leaveRoom());
}

TEST_F(LoopbackClient, SceneObjectsTakeFixedIdsInTheSceneRangeOnly) {
    // Both ends of the range: 0 is refused, and so is kIdsPerActor, the first id past it.
    EXPECT_FALSE(client_.client->registerSceneObject(0, ObjectHandle{7}));
    EXPECT_FALSE(client_.client->registerSceneObject(proto::kIdsPerActor, ObjectHandle{7}));
    EXPECT_FALSE(client_.client->registerSceneObject(5, ObjectHandle{}));
    // Succeeds although the same id was just refused with an empty handle: a failed registration
    // does not use up the id. A successful one does, as the next line shows.
    EXPECT_TRUE(client_.client->registerSceneObject(5, ObjectHandle{7}));
    EXPECT_FALSE(client_.client->registerSceneObject(5, ObjectHandle{8}));
    EXPECT_FALSE(client_.client->isOwnedLocally(5));
}

}  // namespace
}  // namespace kf::net::test
