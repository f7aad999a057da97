// A server of two shards on one port, over real ENet on loopback: the kernel puts
// each connection on a shard, and players of different shards still meet.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "protocol/ClientMessageCodec.h"
#include "protocol/ServerMessageCodec.h"
#include "server/core/host/ShardedServer.h"
#include "tests/server/support/GatedPeer.h"

namespace kf::server {
namespace {

using namespace proto;
using test::GatedPeer;

class ShardedServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerConfig config;
        config.port = 0;
        server_ = std::make_unique<ShardedServer>(config, 2);
        ASSERT_TRUE(server_->start());
    }

    // The server runs on its own threads; the players here only look every millisecond.
    bool runUntil(const std::vector<GatedPeer*>& peers, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            for (GatedPeer* p : peers) p->service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // A greeted player whose connection the kernel put on the shard. Each new socket
    // lands on either shard by its port's hash, so a few tries find the one wanted.
    GatedPeer& greetedOn(std::size_t shard) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            const std::size_t before = server_->shardStatus(shard).peers;
            const std::size_t total = server_->status().peers;
            auto peer = std::make_unique<GatedPeer>(server_->port());
            GatedPeer& p = *peer;
            players_.push_back(std::move(peer));
            EXPECT_TRUE(runUntil({&p}, [&] { return p.connected && server_->status().peers == total + 1; }));
            if (server_->shardStatus(shard).peers == before + 1) {
                p.send(encode(Hello{kProtocolVersion, "app", "1", "", ""}));
                return p;
            }
        }
        ADD_FAILURE() << "no connection landed on shard " << shard;
        return *players_.back();
    }

    // A room with its master on shard 0 and its guest, searching, on shard 1.
    std::pair<GatedPeer*, GatedPeer*> roomAcrossShards() {
        GatedPeer& host = greetedOn(0);
        host.send(encode(CreateRoom{2}));
        EXPECT_TRUE(runUntil({&host}, [&] { return host.count<JoinedRoom>() == 1; }));
        // The guest's shard learns of the open room after the host's shard's next turn.
        EXPECT_TRUE(runUntil({&host}, [&] { return server_->status().rooms == 1; }));
        GatedPeer& guest = greetedOn(1);
        guest.send(encode(JoinRandomRoom{}));
        EXPECT_TRUE(runUntil({&host, &guest}, [&] {
            return guest.count<JoinedRoom>() == 1 && host.count<PlayerEntered>() == 1;
        }));
        return {&host, &guest};
    }

    std::unique_ptr<ShardedServer> server_;
    std::vector<std::unique_ptr<GatedPeer>> players_;
};

TEST_F(ShardedServerTest, PlayersOfTwoShardsMeetInOneRoomAndPlay) {
    auto [host, guest] = roomAcrossShards();
    ASSERT_EQ(guest->count<JoinedRoom>(), 1u);
    const auto& joined = std::get<JoinedRoom>(guest->received.back());
    EXPECT_EQ(joined.actor, 2);
    EXPECT_EQ(joined.masterActor, 1);
    EXPECT_EQ(server_->status().rooms, 1u) << "the guest joined the room, it made none";
    EXPECT_EQ(server_->status().players, 2u);

    constexpr std::int32_t unit = kIdsPerActor + 1;
    host->send(encode(Instantiate{unit, "Unit", {0, 0, 0}, {1, 0, 0, 0}}));
    guest->send(encode(CallRequest{1, CallTarget::MasterClient, "Ping", {}}));
    ASSERT_TRUE(runUntil({host, guest}, [&] {
        return guest->count<ObjectCreated>() == 1 && host->count<CallDelivered>() == 1;
    }));
    EXPECT_EQ(std::get<CallDelivered>(host->received.back()).sender, 2);

    // The guest's end reaches the room on the other shard.
    enet_peer_disconnect(guest->enetPeer(), 0);
    ASSERT_TRUE(runUntil({host, guest}, [&] { return host->count<PlayerLeft>() == 1; }));
    EXPECT_TRUE(runUntil({host}, [&] { return server_->status().players == 1; }));
}

TEST_F(ShardedServerTest, APlayerTheRoomsShardCutsOffIsCutOffWhereItsConnectionIs) {
    auto [host, guest] = roomAcrossShards();
    // Garbage reaches the room's shard, which cuts the sender off.
    guest->send({0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF});
    ASSERT_TRUE(runUntil({host, guest}, [&] { return guest->gone && host->count<PlayerLeft>() == 1; }));
    EXPECT_EQ(guest->disconnectCode, DisconnectCode::ProtocolViolation);
    EXPECT_EQ(server_->status().core.peersCutOff, 1u);
}

TEST_F(ShardedServerTest, AMovedPlayerSearchingAgainWithNoOpenRoomIsToldSo) {
    auto [host, guest] = roomAcrossShards();
    guest->send(encode(LeaveRoom{}));
    ASSERT_TRUE(runUntil({host, guest}, [&] { return guest->count<LeftRoom>() == 1; }));
    // The host's room is open again; the guest finds it from where it now searches.
    guest->send(encode(JoinRandomRoom{}));
    ASSERT_TRUE(runUntil({host, guest}, [&] { return guest->count<JoinedRoom>() == 2; }));
    GatedPeer& third = greetedOn(1);
    third.send(encode(JoinRandomRoom{}));
    ASSERT_TRUE(runUntil({&third}, [&] { return third.count<JoinRandomFailed>() == 1; }));
}

// A player whose connection dropped comes back on a new one, which the kernel put
// on the other shard: it finds its kept seat there all the same and plays on.
TEST_F(ShardedServerTest, AKeptSeatIsFoundAndTakenFromTheOtherShard) {
    auto [host, guest] = roomAcrossShards();
    const std::string secret = "guest-secret-0123456789";
    guest->send(encode(KeepSeat{secret}));
    // KeepSeat has no answer: the guest's end sends it for a while before hanging up.
    const auto sent = std::chrono::steady_clock::now();
    runUntil({host, guest}, [&] { return std::chrono::steady_clock::now() - sent > std::chrono::milliseconds(200); });
    enet_peer_disconnect(guest->enetPeer(), 0);
    ASSERT_TRUE(runUntil({host, guest}, [&] { return host->count<PlayerAway>() == 1; }));

    GatedPeer& back = greetedOn(1);
    // The seat's shard tells the others what it keeps a tenth of a second at a time.
    for (int ask = 0; ask < 50; ++ask) {
        const std::size_t answers = back.count<KeptSeat>();
        back.send(encode(FindKeptSeat{secret}));
        ASSERT_TRUE(runUntil({host, &back}, [&] { return back.count<KeptSeat>() > answers; }));
        if (std::get<KeptSeat>(back.received.back()).graceLeftMs > 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GT(std::get<KeptSeat>(back.received.back()).graceLeftMs, 0);
    back.send(encode(Rejoin{secret}));
    ASSERT_TRUE(runUntil({host, &back}, [&] { return back.count<JoinedRoom>() == 1 && host->count<PlayerReturned>() == 1; }));
    EXPECT_EQ(std::get<PlayerReturned>(host->received.back()).actor, 2);
    EXPECT_EQ(server_->status().rooms, 1u);
    EXPECT_EQ(server_->status().players, 2u);
    host->send(encode(CallRequest{1, CallTarget::Others, "Ping", {}}));
    EXPECT_TRUE(runUntil({host, &back}, [&] { return back.count<CallDelivered>() == 1; }));
}

// The friend's connection lands on the other shard from the private room's.
TEST_F(ShardedServerTest, APrivateRoomsCodeOpensItFromTheOtherShard) {
    GatedPeer& creator = greetedOn(0);
    creator.send(encode(CreatePrivateRoom{}));
    ASSERT_TRUE(runUntil({&creator}, [&] { return creator.count<JoinedRoom>() == 1; }));
    const std::string code = std::get<JoinedRoom>(creator.received.back()).roomName;
    GatedPeer& friendPeer = greetedOn(1);
    for (int ask = 0; ask < 4 && friendPeer.count<JoinedRoom>() == 0; ++ask) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the room's shard tells the others
        const std::size_t refusals = friendPeer.count<PrivateJoinFailed>();
        friendPeer.send(encode(JoinPrivateRoom{code}));
        ASSERT_TRUE(runUntil({&creator, &friendPeer}, [&] {
            return friendPeer.count<JoinedRoom>() == 1 || friendPeer.count<PrivateJoinFailed>() > refusals;
        }));
    }
    ASSERT_EQ(friendPeer.count<JoinedRoom>(), 1u);
    EXPECT_EQ(std::get<JoinedRoom>(friendPeer.received.back()).roomName, code);
    EXPECT_TRUE(runUntil({&creator}, [&] { return creator.count<PlayerEntered>() == 1; }));
    EXPECT_EQ(server_->status().rooms, 1u);
}

}  // namespace
}  // namespace kf::server
