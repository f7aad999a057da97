// The duel's use of the multiplayer service, played by test games through the
// in-process loopback and through a real keepfall-server over ENet.
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/net/support/TestWorld.h"

namespace kf::net::test {
namespace {

using ::testing::ElementsAre;

// Plays whole duels between test games, with each test run once per kind of world: loopback, ENet
// and WebSocket. A test adds players, seats them by connecting and then joining or creating a
// room, acts through one player's client and looks for the effect on the other player's client,
// bridge and event list. Effects on the acting player are often checked at once, while those on
// the other player are awaited with runUntil, which plays frames for everybody. The seating order
// matters: the first player seated in a room is its master and actor 1, the second is actor 2. The
// helpers assert inside themselves, which ends just the helper, so tests wrap them in
// ASSERT_NO_FATAL_FAILURE.
class Duel : public ::testing::TestWithParam<World::Kind> {
protected:
    void SetUp() override {
        world_ = World::make(GetParam());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no scenario starts
        // against a world that is not ready.
        ASSERT_TRUE(world_->ready()) << "the room server did not start";
    }

    // The players live behind unique_ptr, so a reference returned here stays valid when a later
    // call makes the vector grow. Adding a player does not connect it; its actor number comes from
    // the order of seating, not of adding.
    TestPlayer& addPlayer(const std::string& nickname = {}) {
        players_.push_back(std::make_unique<TestPlayer>(world_->makeClient()));
        if (!nickname.empty()) players_.back()->client->setNickname(nickname);
        return *players_.back();
    }
    // One step for everybody: the world first, then the players in the order they were added,
    // whether seated or not.
    void frame() {
        world_->betweenFrames();
        for (auto& player : players_) player->frame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the loop, so one that comes true in the very last frame still counts. It is
    // called again after it first holds, so it must have no side effects.
    bool runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < world_->frameLimit() && !done(); ++i) frame();
        return done();
    }
    // As the duel menu does: connect, join a random room, or create one when none has a seat.
    void seat(TestPlayer& p, const ConnectionSettings& settings, const std::string& version = kGameVersion) {
        ASSERT_TRUE(p.client->connect(settings, version));
        // A true return from connect just means the attempt has begun; the search below needs the
        // finished connection.
        ASSERT_TRUE(runUntil([&] { return p.client->state() == ConnectionState::ConnectedToMaster; }));
        ASSERT_TRUE(p.client->joinRandomRoom());
        // Waits for the end of the search, not for a room, because a search that finds nothing
        // also leaves the Joining state. Waiting for inRoom here would use up the frame limit
        // whenever a room has yet to be created.
        ASSERT_TRUE(runUntil([&] { return p.client->state() != ConnectionState::Joining; }));
        if (p.client->inRoom()) return;
        ASSERT_TRUE(p.client->createRoom());
        ASSERT_TRUE(runUntil([&] { return p.client->inRoom(); }));
    }
    void seat(TestPlayer& p) { seat(p, world_->settings()); }
    // Two players in one room, the first one master, each having seen the other.
    void duel(TestPlayer& master, TestPlayer& client) {
        // One after the other on purpose: the first search finds no room and so creates one, and
        // the second finds the free seat in it. Seated together, either could become master.
        seat(master);
        seat(client);
        // The second player is already in the room when seat returns, but the news may take more
        // frames to reach the first.
        ASSERT_TRUE(runUntil([&] { return master.client->players().size() == 2; }));
    }
    // Asks the bridge, which stands for the game's own objects, and not the client's records,
    // which tests query with findObject.
    static bool holds(TestPlayer& p, NetworkId id) { return p.bridge.findByNetworkId(id) != nullptr; }

    // Declared before the players so that it is destroyed after them: members go in reverse order,
    // and each player's client came from this world.
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<TestPlayer>> players_;
};

TEST_P(Duel, TheFirstPlayerCreatesTheRoomAndIsMasterTheSecondJoinsAThirdIsKeptOut) {
    TestPlayer& ann = addPlayer("Ann");
    ASSERT_NO_FATAL_FAILURE(seat(ann));
    // The whole list is compared, so an extra or missing event fails too. Creating a room is
    // reported as "joined", just like entering an existing one.
    EXPECT_THAT(ann.events.events, ElementsAre("connected", "join random failed", "joined"));
    EXPECT_TRUE(ann.client->isMasterClient());
    EXPECT_EQ(ann.client->maxPlayers(), 2);
    EXPECT_FALSE(ann.client->roomName().empty());

    TestPlayer& bob = addPlayer("Bob");
    ASSERT_NO_FATAL_FAILURE(seat(bob));
    EXPECT_THAT(bob.events.events, ElementsAre("connected", "joined"));
    EXPECT_EQ(bob.client->roomName(), ann.client->roomName());
    EXPECT_FALSE(bob.client->isMasterClient());
    EXPECT_EQ(bob.client->masterClient()->nickname, "Ann");
    ASSERT_TRUE(runUntil([&] { return ann.events.has("entered 2 Bob"); }));

    TestPlayer& cid = addPlayer("Cid");
    // Ann's room is full with two, so this search fails and seat falls back to creating a room of
    // Cid's own.
    ASSERT_NO_FATAL_FAILURE(seat(cid));
    EXPECT_TRUE(cid.events.has("join random failed"));
    EXPECT_NE(cid.client->roomName(), ann.client->roomName());
    EXPECT_TRUE(cid.client->isMasterClient());
    // Gives a wrongly admitted third player time to show up in Ann's list before the count is
    // checked.
    frames(10);
    EXPECT_EQ(ann.client->players().size(), 2u);
}

TEST_P(Duel, RoomsAreSharedOnlyWithinTheApplicationAndGameVersion) {
    TestPlayer& host = addPlayer();
    ASSERT_NO_FATAL_FAILURE(seat(host));
    ConnectionSettings otherGame = world_->settings();
    // Everything but the application id equals the host's settings, so the id alone must keep the
    // host's half-empty room out of the search. The next player does the same with the version.
    otherGame.appId = "another-game";
    TestPlayer& stranger = addPlayer();
    ASSERT_NO_FATAL_FAILURE(seat(stranger, otherGame));
    TestPlayer& newer = addPlayer();
    ASSERT_NO_FATAL_FAILURE(seat(newer, world_->settings(), "2"));
    EXPECT_TRUE(stranger.events.has("join random failed"));
    EXPECT_TRUE(newer.events.has("join random failed"));
    EXPECT_NE(stranger.client->roomName(), host.client->roomName());
    EXPECT_NE(newer.client->roomName(), host.client->roomName());
}

TEST_P(Duel, NicknamesSetBeforeOrAfterJoiningReachTheOtherPlayer) {
    TestPlayer& ann = addPlayer("Ann");
    TestPlayer& bob = addPlayer();
    ASSERT_NO_FATAL_FAILURE(duel(ann, bob));
    bob.client->setNickname("Bob");
    // The local player shows the new name without a frame being played; the other side has to wait
    // for it.
    EXPECT_EQ(bob.client->localPlayer()->nickname, "Bob");
    ASSERT_TRUE(runUntil([&] { return ann.client->findPlayer(2) && ann.client->findPlayer(2)->nickname == "Bob"; }));
    EXPECT_EQ(bob.client->findPlayer(1)->nickname, "Ann");
    // With two players the order wraps around: after actor 1 comes 2, and after 2 comes 1 again.
    EXPECT_EQ(ann.client->nextPlayer(*ann.client->localPlayer())->nickname, "Bob");
    EXPECT_EQ(bob.client->nextPlayer(*bob.client->localPlayer())->nickname, "Ann");
}

TEST_P(Duel, SceneSyncTakesTheOthersAlongAndACallSentDuringTheirLoadArrivesAfterIt) {
    TestPlayer& master = addPlayer();
    TestPlayer& client = addPlayer();
    master.client->setSceneSync(true);
    client.client->setSceneSync(true);
    // Stretches the client's scene loads over frames, so that the call sent right after the scene
    // change has a load to wait for.
    client.bridge.setLoadFrames(20);
    ASSERT_NO_FATAL_FAILURE(seat(master));
    // Loaded while the master is alone, so the client can learn of this scene just by joining.
    master.client->loadScene("Lobby");
    ASSERT_NO_FATAL_FAILURE(seat(client));
    ASSERT_TRUE(runUntil([&] { return client.bridge.currentScene() == "Lobby"; }));  // the room's scene on joining
    ASSERT_TRUE(runUntil([&] { return master.client->players().size() == 2; }));

    master.client->loadScene("Battle");
    // No frame is played between loadScene and these checks: the master's own scene change and its
    // own share of the call to All both take effect at once.
    ASSERT_EQ(master.bridge.currentScene(), "Battle");
    ASSERT_TRUE(master.client->rpc(kMatchControllerId, "StartGame", CallTarget::All));
    EXPECT_EQ(master.bridge.findByNetworkId(kMatchControllerId)->calls.size(), 1u);

    ASSERT_TRUE(runUntil([&] {
        // Looked up afresh in each frame, since the lookup gives null as long as the client's
        // bridge has no such object.
        const FakeObject* controller = client.bridge.findByNetworkId(kMatchControllerId);
        return controller && !controller->calls.empty();
    }));
    const FakeObject* controller = client.bridge.findByNetworkId(kMatchControllerId);
    ASSERT_EQ(controller->calls.size(), 1u);
    EXPECT_EQ(controller->calls[0].operation, "StartGame");
    // The recorded call notes whether a load was running; a call handed over too early would be
    // caught here.
    EXPECT_FALSE(controller->calls[0].sceneLoading);
    EXPECT_EQ(controller->calls[0].info.sender, 1);
    // Each scene is loaded exactly once, so joining and following the master do not load the same
    // one twice.
    EXPECT_THAT(client.bridge.scenesLoaded(), ElementsAre("Lobby", "Battle"));
}

TEST_P(Duel, CreatedObjectsExistOnBothPlayersAndOnlyTheirOwnerRemovesThem) {
    TestPlayer& master = addPlayer();
    TestPlayer& client = addPlayer();
    ASSERT_NO_FATAL_FAILURE(seat(master));
    const glm::vec3 position(10.0f, 0.0f, -5.0f);
    const glm::quat rotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    const NetworkId castle = master.client->instantiate("Castle", position, rotation);  // before the client joins
    ASSERT_NE(castle, kNoNetworkId);
    // An unknown template yields no object and the null id. The quaternion is given w first, so
    // {1, 0, 0, 0} means no rotation.
    EXPECT_EQ(master.client->instantiate("NoSuchTemplate", {}, {1, 0, 0, 0}), kNoNetworkId);
    ASSERT_NO_FATAL_FAILURE(seat(client));
    ASSERT_TRUE(runUntil([&] { return holds(client, castle); }));

    const FakeObject* copy = client.bridge.findByNetworkId(castle);
    EXPECT_EQ(copy->templateName, "Castle");
    EXPECT_EQ(copy->identity.owner, 1);
    EXPECT_FALSE(copy->identity.ownedLocally);
    // Exact comparison of floats: position and rotation must cross the network without any
    // rounding.
    EXPECT_EQ(copy->position, position);
    EXPECT_EQ(copy->rotation, rotation);
    EXPECT_TRUE(master.client->isOwnedLocally(castle));
    EXPECT_FALSE(client.client->isOwnedLocally(castle));
    EXPECT_EQ(client.client->findObject(castle)->owner, 1);

    const NetworkId probe = client.client->instantiate("Probe", {}, {1, 0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return holds(master, probe); }));
    EXPECT_EQ(master.client->findObject(probe)->owner, 2);

    // A player who is not the owner is refused by the return value. The owner's own copy goes at
    // once, the other player's some frames later.
    EXPECT_FALSE(client.client->destroy(castle));
    EXPECT_TRUE(master.client->destroy(castle));
    EXPECT_FALSE(holds(master, castle));
    ASSERT_TRUE(runUntil([&] { return !holds(client, castle); }));
    EXPECT_EQ(client.client->findObject(castle), nullptr);
}

TEST_P(Duel, CallsGoToAllToTheOthersOrToTheMasterClient) {
    TestPlayer& master = addPlayer();
    TestPlayer& client = addPlayer();
    ASSERT_NO_FATAL_FAILURE(duel(master, client));
    const NetworkId probe = master.client->instantiate("Probe", {}, {1, 0, 0, 0});
    // The client's copy must exist before its pointer is taken below, or onClient would be null.
    ASSERT_TRUE(runUntil([&] { return holds(client, probe); }));

    // How many "Ping" calls each side must record for one sender and target. From the client,
    // Others means just the master; from the master, MasterClient means itself, so the client gets
    // nothing.
    struct Case {
        bool fromMaster;
        CallTarget target;
        std::size_t onMaster;
        std::size_t onClient;
    };
    const Case cases[] = {
        {true, CallTarget::All, 1, 1},  {true, CallTarget::Others, 0, 1},  {true, CallTarget::MasterClient, 1, 0},
        {false, CallTarget::All, 1, 1}, {false, CallTarget::Others, 1, 0}, {false, CallTarget::MasterClient, 1, 0},
    };
    FakeObject* onMaster = master.bridge.findByNetworkId(probe);
    FakeObject* onClient = client.bridge.findByNetworkId(probe);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fromMaster ? "master" : "client") + " to " + proto::callTargetName(c.target));
        onMaster->calls.clear();
        onClient->calls.clear();
        TestPlayer& sender = c.fromMaster ? master : client;
        ASSERT_TRUE(sender.client->rpc(probe, "Ping", c.target));
        // A marker to all behind it: once both have the marker, the call has arrived wherever it went.
        ASSERT_TRUE(sender.client->rpc(probe, "Spawn", CallTarget::All, {glm::vec3(0), 0}));
        // Counts by operation, so the marker does not add to the number of pings.
        const auto has = [](const FakeObject* o, const char* operation) {
            return static_cast<std::size_t>(std::count_if(o->calls.begin(), o->calls.end(),
                                                          [&](const CallRecord& r) { return r.operation == operation; }));
        };
        ASSERT_TRUE(runUntil([&] { return has(onMaster, "Spawn") == 1 && has(onClient, "Spawn") == 1; }));
        EXPECT_EQ(has(onMaster, "Ping"), c.onMaster);
        EXPECT_EQ(has(onClient, "Ping"), c.onClient);
        const ActorNumber senderActor = sender.client->localPlayer()->actorNumber;
        // The sender must be right on the sending side as well, where All runs the call locally.
        for (const FakeObject* o : {onMaster, onClient}) {
            for (const CallRecord& r : o->calls) EXPECT_EQ(r.info.sender, senderActor);
        }
    }
}

TEST_P(Duel, TypedArgumentsArriveInOrderAndMismatchedCallsAreDroppedHarmlessly) {
    TestPlayer& master = addPlayer();
    TestPlayer& client = addPlayer();
    ASSERT_NO_FATAL_FAILURE(duel(master, client));
    const NetworkId probe = master.client->instantiate("Probe", {}, {1, 0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return holds(client, probe); }));

    // One value of each kind that the operation takes, with negative numbers, text beyond ASCII
    // and an array, so a mix-up of order, sign or encoding shows.
    const std::vector<WireValue> args{-0.75f,
                                      std::int32_t{-123456},
                                      true,
                                      std::string("Zoë ⚔ Bob"),
                                      glm::vec3(1.5f, -2.0f, 300.25f),
                                      glm::angleAxis(-1.25f, glm::normalize(glm::vec3(1, 2, 3))),
                                      std::vector<std::int32_t>{2'000'001, 2'000'007, 3}};
    std::vector<WireValue> emptyArray = args;
    emptyArray[6] = std::vector<std::int32_t>{};
    std::vector<WireValue> wrongTypes = args;
    // The number of arguments stays right and just the first type is wrong, an integer where a
    // float belongs.
    wrongTypes[0] = std::int32_t{1};

    ASSERT_TRUE(master.client->rpc(probe, "AllTypes", CallTarget::Others, args));
    ASSERT_TRUE(master.client->rpc(probe, "AllTypes", CallTarget::Others, emptyArray));
    // The sender's rpc accepts the bad calls too, so their loss shows just in what the client
    // records.
    ASSERT_TRUE(master.client->rpc(probe, "AllTypes", CallTarget::Others, wrongTypes));
    ASSERT_TRUE(master.client->rpc(probe, "AllTypes", CallTarget::Others, {1.0f}));
    ASSERT_TRUE(master.client->rpc(probe, "NoSuchOperation", CallTarget::Others));
    // A good call behind the bad ones. Calls keep their order, so if a bad one got through it
    // would be the third record and the check for "Ping" would fail.
    ASSERT_TRUE(master.client->rpc(probe, "Ping", CallTarget::Others));

    const FakeObject* onClient = client.bridge.findByNetworkId(probe);
    ASSERT_TRUE(runUntil([&] { return onClient->calls.size() == 3; }));
    EXPECT_EQ(onClient->calls[0].args, args);
    EXPECT_EQ(onClient->calls[1].args, emptyArray);
    EXPECT_EQ(onClient->calls[2].operation, "Ping");
    EXPECT_TRUE(client.client->inRoom());
}

TEST_P(Duel, StreamsGoFromTheOwnerToTheOthersAtTheStreamRate) {
    TestPlayer& master = addPlayer();
    TestPlayer& client = addPlayer();
    ASSERT_NO_FATAL_FAILURE(duel(master, client));
    const NetworkId unit = master.client->instantiate("Probe", {}, {1, 0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return holds(client, unit); }));

    FakeObject* original = master.bridge.findByNetworkId(unit);
    int written = 0;
    // Every sample is built from its running number, so a lost, repeated or swapped one is
    // noticed: the second is 2, 1.0, (2, 0, 0), no rotation, true.
    original->stream = [&] {
        ++written;
        return std::vector<WireValue>{written, 0.5f * float(written), glm::vec3(float(written), 0, 0),
                                      glm::quat(1, 0, 0, 0), written % 2 == 0};
    };
    master.client->setSendRate(30);
    // Three samples a second, far below the send rate, so one second must call the stream function
    // exactly three times.
    master.client->setStreamRate(3);
    frames(60);  // one second of game time
    // Stopped before the wait below, whose frames would otherwise add a fourth sample.
    original->stream = nullptr;
    EXPECT_EQ(written, 3);

    const FakeObject* copy = client.bridge.findByNetworkId(unit);
    ASSERT_TRUE(runUntil([&] { return copy->streamReads.size() == 3; }));
    for (int i = 0; i < 3; ++i) {
        const int n = i + 1;
        EXPECT_EQ(copy->streamReads[i].values,
                  (std::vector<WireValue>{n, 0.5f * float(n), glm::vec3(float(n), 0, 0), glm::quat(1, 0, 0, 0), n % 2 == 0}));
        EXPECT_EQ(copy->streamReads[i].info.sender, 1);
    }
    EXPECT_TRUE(original->streamReads.empty());
}

TEST_P(Duel, ALeavingPlayerTakesItsObjectsAndKeepsNoneOfTheRooms) {
    TestPlayer& master = addPlayer();
    TestPlayer& client = addPlayer();
    ASSERT_NO_FATAL_FAILURE(duel(master, client));
    const NetworkId castle = master.client->instantiate("Castle", {}, {1, 0, 0, 0});
    const NetworkId probe = client.client->instantiate("Probe", {}, {1, 0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return holds(master, probe) && holds(client, castle); }));

    ASSERT_TRUE(client.client->leaveRoom());
    // Both ends are awaited, since the leaver and the player who stays learn of it separately.
    ASSERT_TRUE(runUntil([&] { return client.events.has("left room") && master.events.has("left 2"); }));
    EXPECT_FALSE(holds(master, probe));
    EXPECT_TRUE(holds(master, castle));
    EXPECT_EQ(master.client->players().size(), 1u);
    EXPECT_TRUE(client.bridge.objects().empty());  // even its copy of the persistent castle
    EXPECT_EQ(client.client->findObject(castle), nullptr);
    // Leaving the room keeps the connection, so the client can search again without a new connect.
    EXPECT_EQ(client.client->state(), ConnectionState::ConnectedToMaster);

    // Back in, then the master leaves: the remaining player becomes master.
    ASSERT_TRUE(client.client->joinRandomRoom());
    ASSERT_TRUE(runUntil([&] { return client.client->inRoom() && holds(client, castle); }));
    ASSERT_TRUE(master.client->leaveRoom());
    // The number is read from the client instead of taking it to be 2 again after the return.
    const std::string newMaster = "master " + std::to_string(client.client->localPlayer()->actorNumber);
    ASSERT_TRUE(runUntil([&] { return client.events.has(newMaster); }));
    EXPECT_TRUE(client.client->isMasterClient());
    // The castle goes with its owner; becoming master does not hand over the old master's objects.
    EXPECT_FALSE(holds(client, castle));
}

TEST_P(Duel, APeerThatVanishesCountsAsHavingLeft) {
    TestPlayer& master = addPlayer();
    ASSERT_NO_FATAL_FAILURE(seat(master));
    world_->startVanisher();
    // The test holds no id for the vanisher's object, so it looks for any object owned by actor 2.
    const auto objectOfActor2 = [&] {
        for (const FakeObject* o : master.bridge.objects()) {
            if (o->identity.owner == 2) return true;
        }
        return false;
    };
    ASSERT_TRUE(runUntil([&] { return master.client->players().size() == 2 && objectOfActor2(); }));
    world_->vanish();
    // No leaveRoom is called here, yet the master must see the same "left" event as for an orderly
    // exit.
    ASSERT_TRUE(runUntil([&] { return master.events.has("left 2"); }));
    EXPECT_FALSE(objectOfActor2());
    EXPECT_EQ(master.client->players().size(), 1u);
    EXPECT_TRUE(master.client->isMasterClient());
}

// The lambda puts the world's name in the test name instead of an index, so a failure tells which
// transport it came from.
INSTANTIATE_TEST_SUITE_P(Net, Duel, ::testing::Values(World::Kind::Loopback, World::Kind::Enet, World::Kind::WebSocket),
                         [](const auto& info) { return std::string(worldName(info.param)); });

}  // namespace
}  // namespace kf::net::test
