// Remote calls between two engines: to all, to the other player, to the
// master; to the first behaviour of the object that offers the name; refused
// when malformed; held while the receiver loads the scene they are meant for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/netscene/support/NetLogCapture.h"
#include "tests/platform/netscene/support/NetSceneTest.h"
#include "tests/platform/store/LogCapture.h"

namespace kf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// Takes the value of every recorded call, whatever its operation, in the order they ran.
std::vector<std::int32_t> pings(const Probe& probe) {
    std::vector<std::int32_t> values;
    for (const ProbeCall& call : probe.calls) values.push_back(call.value);
    return values;
}

// One sender and target, with the engines expected to run the call. The row's index travels as the
// argument, so a recorded value names its route.
struct Route {
    bool fromMaster;
    net::CallTarget target;
    bool reachesMaster;
    bool reachesClient;
};

TEST_F(NetSceneTest, EachCallTargetReachesItsPlayersOnSceneAndCreatedObjects) {
    const Route routes[] = {
        {true, net::CallTarget::All, true, true},       {true, net::CallTarget::Others, false, true},
        {true, net::CallTarget::MasterClient, true, false}, {false, net::CallTarget::All, true, true},
        {false, net::CallTarget::Others, true, false},  {false, net::CallTarget::MasterClient, true, false},
    };
    // The client must have its copy before the loop, which uses the result of viewOf() at once.
    const net::NetworkId created = idOf(duel.master.network().instantiate("Probe", {}, {1.0f, 0.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(duel.stepUntil([&] { return duel.client.network().find(created) != nullptr; }));

    // Both kinds of object must route alike. From the table the master should record 0, 2, 3, 4
    // and 5, and the client 0, 1 and 3, each exactly once.
    for (const net::NetworkId id : {kRefereeId, created}) {
        std::vector<std::int32_t> toMaster, toClient;
        for (std::int32_t i = 0; i < std::int32_t(std::size(routes)); ++i) {
            const Route& route = routes[i];
            const EngineSide& sender = route.fromMaster ? duel.master : duel.client;
            ASSERT_TRUE(sender.network().viewOf(id)->rpc("Ping", route.target, {i}));
            if (route.reachesMaster) toMaster.push_back(i);
            if (route.reachesClient) toClient.push_back(i);
        }
        duel.frames(20);
        // Order is left open because the pings come from two senders.
        EXPECT_THAT(pings(*probe(duel.master, id)), UnorderedElementsAreArray(toMaster)) << "object " << id;
        EXPECT_THAT(pings(*probe(duel.client, id)), UnorderedElementsAreArray(toClient)) << "object " << id;
    }
}

TEST_F(NetSceneTest, ACallRunsOnTheFirstBehaviourThatOffersItsName) {
    const net::NetworkId keep = idOf(duel.master.network().instantiate("Keep", {}, {1.0f, 0.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(duel.stepUntil([&] { return duel.client.network().find(keep) != nullptr; }));
    // Called by the engine that did not create the object, and to All, so both copies have to
    // choose the same behaviour.
    NetworkView& view = *duel.client.network().viewOf(keep);
    ASSERT_TRUE(view.rpc("Ping", net::CallTarget::All, {std::int32_t{3}}));
    ASSERT_TRUE(view.rpc("Wave", net::CallTarget::All));
    duel.frames(20);

    for (const EngineSide* side : {&duel.master, &duel.client}) {
        const Object& object = *side->network().find(keep);
        EXPECT_THAT(pings(*object.get<Probe>()), ElementsAre(3));
        // Greeter offers Ping too; Wave alone here shows that the ping stopped at Probe.
        EXPECT_THAT(object.get<Greeter>()->calls, ElementsAre("Wave"));
    }
}

TEST_F(NetSceneTest, MalformedCallsAreLoggedAndDroppedAndTheObjectAnswersTheNextGoodOne) {
    NetLogCapture log;
    NetworkView& referee = *duel.client.network().viewOf(kRefereeId);
    const std::vector<std::vector<net::WireValue>> wrongArguments = {
        {1.5f},                                  // a float for an int
        {},                                      // none
        {std::int32_t{1}, std::int32_t{2}},      // one too many
        {std::string("1")},                      // a text
    };
    // rpc() must report success for these as well: the arguments are judged where the call
    // arrives, so the drops are counted at the master. Others keeps the client's own copy out of
    // it.
    for (const auto& args : wrongArguments) ASSERT_TRUE(referee.rpc("Ping", net::CallTarget::Others, args));
    ASSERT_TRUE(referee.rpc("Aim", net::CallTarget::Others, {glm::vec3(1.0f), std::int32_t{4}}));  // an int for a list
    ASSERT_TRUE(referee.rpc("Pong", net::CallTarget::Others, {std::int32_t{1}}));
    duel.frames(20);
    EXPECT_THAT(probe(duel.master, kRefereeId)->calls, IsEmpty());

    // Each is counted; within one second a kind says so once.
    const char* const wrong = net::callResultName(net::CallResult::WrongArguments);
    const char* const unknown = net::callResultName(net::CallResult::UnknownOperation);
    const auto drops = duel.master.client().dropsByKind();
    // Four bad Pings and the bad Aim make five.
    EXPECT_EQ(drops.at(wrong), std::int64_t(wrongArguments.size() + 1));
    EXPECT_EQ(drops.at(unknown), 1);
    // Five drops yield one line, written at the first, hence the Ping and the count of 1. Object 7
    // is kRefereeId and actor 2 is the client.
    EXPECT_THAT(log.linesWith(std::string("[") + wrong + ": "),
                ElementsAre(HasSubstr("call 'Ping' on object 7 from actor 2 dropped: " + std::string(wrong) + " [" +
                                      wrong + ": 1 dropped]")));
    EXPECT_THAT(log.text(), HasSubstr("call 'Pong' on object 7 from actor 2 dropped: no operation of that name"));

    // Two good calls must now be the only records, in the order sent.
    ASSERT_TRUE(referee.rpc("Aim", net::CallTarget::Others, {glm::vec3(1.0f), std::vector<std::int32_t>{4, 5}}));
    ASSERT_TRUE(referee.rpc("Ping", net::CallTarget::Others, {std::int32_t{9}}));
    duel.frames(20);
    ASSERT_EQ(probe(duel.master, kRefereeId)->calls.size(), 2u);
    EXPECT_EQ(probe(duel.master, kRefereeId)->calls[0].value, 2);  // the list's length
    EXPECT_EQ(probe(duel.master, kRefereeId)->calls[1].value, 9);
}

// The master's call to the new scene's referee leaves together with the
// scene change while the client is busy: it must reach the Arena's referee
// once that has started, not the Lobby's (same id) nor nothing.
TEST_F(NetSceneTest, ACallSentDuringTheOthersLoadReachesTheNewSceneObjectOnceItHasStarted) {
    duel.master.client().loadScene("Arena");
    // Steps the master alone; the client's engine stands still, so what is sent to it has to wait.
    const auto masterFrame = [&] { duel.master.engine->frame(keepfall::test::TwoEngines::kStep); };
    for (int i = 0; i < 3 && !duel.master.started("Arena"); ++i) masterFrame();
    ASSERT_TRUE(duel.master.started("Arena"));
    // Both scenes use the same id, so the view is fetched only after Arena has started; earlier it
    // could be the Lobby's referee.
    ASSERT_TRUE(duel.master.network().viewOf(kRefereeId)->rpc("Ping", net::CallTarget::Others, {std::int32_t{42}}));
    for (int i = 0; i < 5; ++i) masterFrame();  // sent, while the client has not run a frame

    ASSERT_TRUE(duel.stepUntil([&] { return duel.client.started("Arena"); }));
    duel.frames(2);
    // Found by name, because the id would not tell the two referees apart.
    Probe& arenaReferee = *duel.client.scene().find("Arena referee")->get<Probe>();
    ASSERT_EQ(arenaReferee.calls.size(), 1u);
    EXPECT_EQ(arenaReferee.calls[0].value, 42);
    // The flag was copied when the call ran, so it proves that start() came first, not merely that
    // it has happened by now.
    EXPECT_TRUE(arenaReferee.calls[0].started);
}

TEST_F(NetSceneTest, ASceneNeitherEngineHasIsLoggedAndHoldsNothingBack) {
    LogCapture log;
    duel.master.client().loadScene("Nowhere");
    duel.frames(5);
    EXPECT_THAT(log.text(), HasSubstr("load of unknown scene \"Nowhere\" ignored"));
    // Calls are held while a receiver loads a scene, so a load that never ended would keep these
    // back. Each side sends its own number, which shows that the value found came from the other.
    ASSERT_TRUE(duel.client.network().viewOf(kRefereeId)->rpc("Ping", net::CallTarget::Others, {std::int32_t{1}}));
    ASSERT_TRUE(duel.master.network().viewOf(kRefereeId)->rpc("Ping", net::CallTarget::Others, {std::int32_t{2}}));
    duel.frames(20);
    EXPECT_FALSE(duel.master.network().isLoading());
    EXPECT_FALSE(duel.client.network().isLoading());
    EXPECT_THAT(pings(*probe(duel.master, kRefereeId)), ElementsAre(1));
    EXPECT_THAT(pings(*probe(duel.client, kRefereeId)), ElementsAre(2));
    EXPECT_EQ(duel.client.engine->activeSceneName(), "Lobby");
}

}  // namespace
}  // namespace kf::test
