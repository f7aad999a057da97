// The room core when the server drains, and when it belongs to a fleet: what it
// lets go, what it refuses, and where it sends a search it cannot answer.
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "protocol/ClientMessageCodec.h"
#include "server/core/room/RoomCore.h"
#include "tests/server/support/ServerChecks.h"

namespace kf::server {
namespace {

using namespace proto;
using test::RecordingOutbox;

// Other servers as the core sees them: a waiting room in some lobbies, some codes.
class FakeFleet final : public OtherServers {
public:
    std::map<LobbyKey, ServerAddress> openRooms;
    std::map<std::string, ServerAddress, std::less<>> codes;

    std::optional<ServerAddress> withOpenRoom(const LobbyKey& lobby) const override {
        const auto it = openRooms.find(lobby);
        return it == openRooms.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<ServerAddress> withPrivateRoom(std::string_view code) const override {
        const auto it = codes.find(code);
        return it == codes.end() ? std::nullopt : std::optional(it->second);
    }
};

RoomCoreConfig inFleet(const OtherServers* fleet) {
    RoomCoreConfig config;
    config.otherServers = fleet;
    return config;
}

class CoreFixture : public ::testing::Test {
protected:
    CoreFixture() : core_(inFleet(&fleet_), out_) {}

    void send(PeerId peer, const Bytes& bytes) { core_.receive(peer, Channel::Reliable, bytes, now_); }
    void greet(PeerId peer, const std::string& appId = "app") {
        core_.connect(peer, now_);
        send(peer, encode(Hello{kProtocolVersion, appId, "1", "eu", "p" + std::to_string(peer)}));
    }
    // A two-seat room that random joins fill, made by peer.
    void host(PeerId peer) {
        greet(peer);
        send(peer, encode(CreateRoom{2, true, {}}));
    }
    void join(PeerId peer) {
        greet(peer);
        send(peer, encode(JoinRandomRoom{}));
    }
    bool wasCutOff(PeerId peer, DisconnectCode code) const {
        for (const auto& [who, why] : out_.cutOff) {
            if (who == peer && why == code) return true;
        }
        return false;
    }

    FakeFleet fleet_;
    RecordingOutbox out_;
    RoomCore core_;
    std::uint64_t now_ = 1000;
};

TEST_F(CoreFixture, DrainingLetsTheWaitingAndIdleGoKeepsTheMatchAndMakesNoNewRoom) {
    host(1);
    join(2);  // 1 and 2 play
    host(3);  // 3 waits for an opponent
    greet(4);  // 4 has not searched yet
    ASSERT_EQ(core_.roomCount(), 2u);

    core_.drain();
    EXPECT_TRUE(wasCutOff(3, DisconnectCode::ServerShutdown));
    EXPECT_TRUE(wasCutOff(4, DisconnectCode::ServerShutdown));
    EXPECT_FALSE(wasCutOff(1, DisconnectCode::ServerShutdown));
    EXPECT_FALSE(wasCutOff(2, DisconnectCode::ServerShutdown));
    EXPECT_EQ(core_.roomCount(), 1u);
    EXPECT_TRUE(core_.openLobbies().empty());

    // The match goes on: calls still reach the other player.
    out_.clear();
    send(1, encode(CallRequest{7, CallTarget::Others, "Ping", {}}));
    EXPECT_EQ(out_.countTo(2), 1u);

    // Newcomers who search are let go too: no room is made, and a seat freed in
    // the match is no new one.
    const struct {
        PeerId peer;
        Bytes search;
    } searches[] = {
        {5, encode(CreateRoom{2, false, {}})},
        {6, encode(CreatePrivateRoom{})},
        {7, encode(CreateRoom{2, true, {}})},
        {8, encode(JoinRandomRoom{})},
    };
    send(2, encode(LeaveRoom{}));
    for (const auto& [peer, search] : searches) {
        greet(peer);
        send(peer, search);
        EXPECT_TRUE(wasCutOff(peer, DisconnectCode::ServerShutdown)) << peer;
        EXPECT_TRUE(out_.to<JoinedRoom>(peer).empty()) << peer;
    }
    EXPECT_EQ(core_.roomCount(), 1u);

    // The last player leaves: the server has nothing left running.
    send(1, encode(LeaveRoom{}));
    EXPECT_EQ(core_.roomCount(), 0u);
}

TEST_F(CoreFixture, ASearchThatFindsNothingHereIsSentToTheServerWithAWaitingRoomOfItsLobby) {
    fleet_.openRooms[{"app", "1"}] = {"10.0.0.7", 29071};
    join(1);
    const auto sent = out_.to<Redirect>(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].host, "10.0.0.7");
    EXPECT_EQ(sent[0].port, 29071);
    EXPECT_TRUE(out_.to<JoinRandomFailed>(1).empty());
    EXPECT_EQ(core_.roomCount(), 0u);

    // So is a create-or-join; a room of its own lobby here comes first.
    greet(2);
    send(2, encode(CreateRoom{2, true, {}}));
    EXPECT_EQ(out_.to<Redirect>(2).size(), 1u);
    EXPECT_EQ(core_.roomCount(), 0u);

    // Another game's search finds no room there: it makes its own here.
    greet(3, "other-app");
    send(3, encode(CreateRoom{2, true, {}}));
    EXPECT_TRUE(out_.to<Redirect>(3).empty());
    EXPECT_EQ(out_.to<JoinedRoom>(3).size(), 1u);
    fleet_.openRooms[{"other-app", "1"}] = {"10.0.0.8", 29070};
    greet(4, "other-app");
    send(4, encode(JoinRandomRoom{}));
    EXPECT_EQ(out_.to<JoinedRoom>(4).size(), 1u) << "the room here is found before one elsewhere";
    EXPECT_TRUE(out_.to<Redirect>(4).empty());
}

TEST_F(CoreFixture, APrivateCodeUnknownHereIsLookedUpInTheFleetAfterTheGuessRation) {
    fleet_.codes["ABCDEF"] = {"10.0.0.9", 29072};
    greet(1);
    send(1, encode(JoinPrivateRoom{"ABCDEF"}));
    const auto sent = out_.to<Redirect>(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Redirect{"10.0.0.9", 29072}));
    send(1, encode(JoinPrivateRoom{"ZZZZZZ"}));
    ASSERT_EQ(out_.to<PrivateJoinFailed>(1).size(), 1u);
    EXPECT_EQ(out_.to<PrivateJoinFailed>(1)[0].reason, PrivateJoinRefusal::NoSuchRoom);
    // Guesses sent on to the fleet count as guesses: the ration runs out all the same.
    for (int i = 0; i < 30; ++i) send(1, encode(JoinPrivateRoom{"ABCDEF"}));
    const auto refused = out_.to<PrivateJoinFailed>(1);
    EXPECT_EQ(refused.back().reason, PrivateJoinRefusal::TooManyGuesses);
    EXPECT_LT(out_.to<Redirect>(1).size(), 10u);
}

TEST_F(CoreFixture, ADrainingServerSendsSearchesOnToTheFleet) {
    core_.drain();
    fleet_.openRooms[{"app", "1"}] = {"10.0.0.7", 29071};
    join(1);
    EXPECT_EQ(out_.to<Redirect>(1).size(), 1u);
}

}  // namespace
}  // namespace kf::server
