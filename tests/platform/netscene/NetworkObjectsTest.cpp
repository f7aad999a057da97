// Objects created through the room service: on both engines with one id and
// owner, removed by their owner, taken along by a player who leaves, kept
// across a scene load when persistent.
#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/netscene/support/NetLogCapture.h"
#include "tests/platform/netscene/support/NetSceneTest.h"

namespace kf::test {
namespace {

using ::testing::HasSubstr;

const glm::quat kQuarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));

// Creates one object from each side. The creator has its object and id at once, while the other
// side is stepped until a copy with that id turns up.
TEST_F(NetSceneTest, ATemplateCreatedByNameAppearsOnBothWithOneIdAndOwner) {
    Object* mine = duel.master.network().instantiate("Probe", {3.0f, 0.0f, 4.0f}, kQuarterTurn);
    ASSERT_NE(mine, nullptr);
    const net::NetworkId id = idOf(mine);
    ASSERT_NE(id, net::kNoNetworkId);
    ASSERT_TRUE(duel.stepUntil([&] { return duel.client.network().find(id) != nullptr; }));

    Object* copy = duel.client.network().find(id);
    EXPECT_EQ(copy->name(), "Probe");
    // The position must arrive exactly; 3 and 4 have exact float values, so no tolerance is
    // needed.
    EXPECT_EQ(glm::distance(copy->transform().position(), glm::vec3(3.0f, 0.0f, 4.0f)), 0.0f);
    // A quaternion and its negative are the same turn, hence the absolute value. A dot product of
    // 0.9999 leaves room for about 1.6 degrees between the two rotations.
    EXPECT_GT(std::abs(glm::dot(copy->transform().rotation(), kQuarterTurn)), 0.9999f);
    // The template has no NetworkView: each copy got one, with the identity
    // in place before its creation hooks ran.
    const NetworkView* mineView = duel.master.network().viewOf(id);
    const NetworkView* copyView = duel.client.network().viewOf(id);
    ASSERT_NE(mineView, nullptr);
    ASSERT_NE(copyView, nullptr);
    EXPECT_EQ(copyView->networkId(), id);
    EXPECT_EQ(mineView->owner(), duel.master.client().localPlayer()->actorNumber);
    EXPECT_EQ(copyView->owner(), mineView->owner());
    EXPECT_TRUE(mineView->isMine());
    EXPECT_FALSE(copyView->isMine());
    // Probe notes isMine() in awake(), so the master's flag would be false if the view got its
    // owner only after the hooks had run.
    EXPECT_TRUE(probe(duel.master, id)->mineWhenAwoken);
    EXPECT_FALSE(probe(duel.client, id)->mineWhenAwoken);

    // The client's own creation, in its own range of ids.
    Object* clients = duel.client.network().instantiate("Probe", {}, {1.0f, 0.0f, 0.0f, 0.0f});
    ASSERT_NE(clients, nullptr);
    const net::NetworkId clientsId = idOf(clients);
    ASSERT_TRUE(duel.stepUntil([&] { return duel.master.network().find(clientsId) != nullptr; }));
    EXPECT_NE(clientsId, id);
    EXPECT_TRUE(duel.client.network().viewOf(clientsId)->isMine());
    EXPECT_EQ(duel.master.network().viewOf(clientsId)->owner(), duel.client.client().localPlayer()->actorNumber);
}

// The protocol only promises finite numbers: a peer's rotation may have no direction at all.
TEST_F(NetSceneTest, ARotationWithNoDirectionMakesAnUnturnedCopyOnBothAndIsLogged) {
    // Has to be in place before the first creation, as it collects only what is logged during its
    // life.
    NetLogCapture log;
    std::vector<net::NetworkId> ids;
    // The first has length 0. The second has finite parts, but 1e30 squared is 1e60, beyond a
    // float's range of about 3.4e38, so its computed length is infinite.
    for (const glm::quat rotation : {glm::quat(0.0f, 0.0f, 0.0f, 0.0f), glm::quat(1e30f, 1e30f, 1e30f, 1e30f)}) {
        ids.push_back(idOf(duel.client.network().instantiate("Probe", {1.0f, 0.0f, 1.0f}, rotation)));
    }
    // The scene's referee carries a Probe as well: 1 + 2 created = 3.
    ASSERT_TRUE(duel.stepUntil([&] { return probesIn(duel.master) == 3; }));
    for (const EngineSide* side : {&duel.master, &duel.client}) {
        for (const net::NetworkId id : ids) {
            const Object* copy = side->network().find(id);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            // Shows that the whole transform is usable, not just the stored rotation: unturned,
            // (0, 0, 1) moved by the position (1, 0, 1) gives (1, 0, 2).
            EXPECT_EQ(copy->transform().transformPoint({0.0f, 0.0f, 1.0f}), glm::vec3(1.0f, 0.0f, 2.0f));
        }
    }
    EXPECT_THAT(log.text(), HasSubstr("has no direction; the copy is not turned"));
}

TEST_F(NetSceneTest, OnlyTheOwnerRemovesAnObjectAndItsRemovalReachesBoth) {
    Object* mine = duel.master.network().instantiate("Probe", {}, {1.0f, 0.0f, 0.0f, 0.0f});
    const net::NetworkId id = idOf(mine);
    ASSERT_TRUE(duel.stepUntil([&] { return duel.client.network().find(id) != nullptr; }));
    ASSERT_EQ(probesIn(duel.client), 2u);  // the referee and the copy

    {
        NetLogCapture log;
        // destroy() reports a refusal by returning false. The client may not remove the master's
        // object, and the referee, a scene object, may be removed by neither side, not even by the
        // master.
        EXPECT_FALSE(duel.client.network().destroy(*duel.client.network().find(id)));
        EXPECT_FALSE(duel.client.network().destroy(*duel.client.network().find(kRefereeId)));
        EXPECT_FALSE(duel.master.network().destroy(*duel.master.network().find(kRefereeId)));
        EXPECT_THAT(log.text(), HasSubstr("object " + std::to_string(id) + " is not this player's"));
        EXPECT_THAT(log.text(), HasSubstr("object 7 is not this player's"));
    }
    // A removal sent in spite of the refusal would need time to arrive, so the objects are looked
    // up only after some frames.
    duel.frames(10);
    EXPECT_NE(duel.master.network().find(id), nullptr);
    EXPECT_NE(duel.client.network().find(id), nullptr);

    // `mine` must not be used from here on; later checks go by the id.
    EXPECT_TRUE(duel.master.network().destroy(*mine));
    // Only the referee is left on each side.
    ASSERT_TRUE(duel.stepUntil([&] { return probesIn(duel.master) == 1 && probesIn(duel.client) == 1; }));
    EXPECT_EQ(duel.master.network().find(id), nullptr);
    EXPECT_EQ(duel.client.network().find(id), nullptr);
    EXPECT_NE(duel.client.network().find(kRefereeId), nullptr);
}

// One way for a player to go. `how` becomes part of the test's name, so it may hold only letters,
// digits and underscores; `leave` is a plain function pointer, so its lambda cannot capture
// anything.
struct Leaving {
    const char* how;
    void (*leave)(net::NetworkClient& client);
};

class PlayerLeaving : public NetSceneTest, public ::testing::WithParamInterface<Leaving> {};

// Runs once for each way of leaving. The client goes, and both scenes are then checked: the
// master's for what the client owned, the client's for what came from the room.
TEST_P(PlayerLeaving, TakesItsObjectsOutOfTheOthersSceneAndTheRoomsOutOfItsOwn) {
    const net::NetworkId mastersId = idOf(duel.master.network().instantiate("Probe", {}, {1.0f, 0.0f, 0.0f, 0.0f}));
    const net::NetworkId clientsId = idOf(duel.client.network().instantiate("Probe", {}, {1.0f, 0.0f, 0.0f, 0.0f}));
    const net::NetworkId clientsKeep = idOf(duel.client.network().instantiate("Keep", {}, {1.0f, 0.0f, 0.0f, 0.0f}));
    // The "Keep" template has a Probe too, so each side counts the referee, the master's Probe,
    // the client's Probe and the client's Keep: 4.
    ASSERT_TRUE(duel.stepUntil([&] { return probesIn(duel.master) == 4 && probesIn(duel.client) == 4; }));

    GetParam().leave(duel.client.client());
    // The master keeps its referee and its own Probe, 2 in all; the client keeps just its referee.
    ASSERT_TRUE(duel.stepUntil([&] { return probesIn(duel.master) == 2 && probesIn(duel.client) == 1; }));
    EXPECT_NE(duel.master.network().find(mastersId), nullptr);
    EXPECT_EQ(duel.master.network().find(clientsId), nullptr);
    EXPECT_EQ(duel.master.network().find(clientsKeep), nullptr);  // persistent or not
    // The one left is the client's scene object: the room's objects went with the room.
    EXPECT_EQ(duel.client.network().find(mastersId), nullptr);
    EXPECT_NE(duel.client.scene().find("Lobby referee"), nullptr);
    // The count has to hold, too: nothing may come back or go missing in the frames after the
    // departure.
    duel.frames(10);
    EXPECT_EQ(probesIn(duel.master), 2u);
}

INSTANTIATE_TEST_SUITE_P(ByLeavingOrDisconnecting, PlayerLeaving,
                         ::testing::Values(Leaving{"LeavesTheRoom", [](net::NetworkClient& c) { c.leaveRoom(); }},
                                           Leaving{"Disconnects", [](net::NetworkClient& c) { c.disconnect(); }}),
                         [](const auto& info) { return std::string(info.param.how); });

TEST_F(NetSceneTest, PersistentObjectsKeepTheirIdsThroughASceneLoadAndTheOthersLeaveTheRoom) {
    const net::NetworkId mastersKeep = idOf(duel.master.network().instantiate("Keep", {}, {1.0f, 0.0f, 0.0f, 0.0f}));
    const net::NetworkId clientsKeep = idOf(duel.client.network().instantiate("Keep", {}, {1.0f, 0.0f, 0.0f, 0.0f}));
    const net::NetworkId loose = idOf(duel.master.network().instantiate("Probe", {}, {1.0f, 0.0f, 0.0f, 0.0f}));
    // Both copies of each object must exist before the load, or the pointers taken next could be
    // null: referee, two Keeps and one Probe make 4.
    ASSERT_TRUE(duel.stepUntil([&] { return probesIn(duel.master) == 4 && probesIn(duel.client) == 4; }));
    // Addresses from before the load. Finding the same ones afterwards shows that the objects
    // themselves were carried over, not replaced by new ones with the same ids.
    Object* keepsOnClient[] = {duel.client.network().find(mastersKeep), duel.client.network().find(clientsKeep)};
    Object* keepsOnMaster[] = {duel.master.network().find(mastersKeep), duel.master.network().find(clientsKeep)};

    ASSERT_TRUE(duel.loadScene("Arena"));
    EXPECT_EQ(duel.client.network().find(mastersKeep), keepsOnClient[0]);
    EXPECT_EQ(duel.client.network().find(clientsKeep), keepsOnClient[1]);
    EXPECT_EQ(duel.master.network().find(mastersKeep), keepsOnMaster[0]);
    EXPECT_EQ(duel.master.network().find(clientsKeep), keepsOnMaster[1]);
    EXPECT_EQ(duel.master.network().viewOf(mastersKeep)->networkId(), mastersKeep);
    EXPECT_TRUE(duel.master.network().viewOf(mastersKeep)->isMine());
    EXPECT_EQ(duel.client.network().viewOf(clientsKeep)->networkId(), clientsKeep);
    EXPECT_TRUE(duel.client.network().viewOf(clientsKeep)->isMine());
    for (const EngineSide* side : {&duel.master, &duel.client}) {
        const Object* referee = side->network().find(kRefereeId);
        ASSERT_NE(referee, nullptr);
        // Both scenes give their referee the same id, so only the name tells that the Lobby's was
        // replaced by the Arena's.
        EXPECT_EQ(referee->name(), "Arena referee");
    }
    // The loose one went with the old scene on both, and out of the room.
    ASSERT_TRUE(duel.stepUntil(
        [&] { return !duel.master.client().findObject(loose) && !duel.client.client().findObject(loose); }));
    // Two Keeps and the Arena's referee.
    EXPECT_EQ(probesIn(duel.master), 3u);
    EXPECT_EQ(probesIn(duel.client), 3u);

    // The kept ones still answer calls.
    ASSERT_TRUE(duel.client.network().viewOf(mastersKeep)->rpc("Ping", net::CallTarget::All, {std::int32_t{5}}));
    ASSERT_TRUE(duel.stepUntil([&] { return !probe(duel.master, mastersKeep)->calls.empty(); }));
    // The caller is among the receivers of All, and its own copy must have run the call exactly
    // once by the time the master has it.
    EXPECT_EQ(probe(duel.client, mastersKeep)->calls.size(), 1u);
}

}  // namespace
}  // namespace kf::test
