// The room server over real ENet on loopback, with raw peers speaking the protocol.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "server/core/host/RoomServer.h"
#include "protocol/ClientMessageCodec.h"
#include "protocol/CompactValues.h"
#include "protocol/ServerMessageCodec.h"
#include "tests/server/support/GatedPeer.h"

namespace kf::server {
namespace {

using namespace proto;
using namespace link;

using test::GatedPeer;

// Nothing here runs by itself: the server moves only when a test polls it and a peer only when it
// is serviced.
class RoomServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerConfig config;
        // Port 0 lets the system pick a free port; the peers ask server_->port() for it, so it
        // must be started first.
        config.port = 0;
        server_ = std::make_unique<RoomServer>(config);
        ASSERT_TRUE(server_->start());
    }
    // Gives up after 3000 rounds, so a condition that never holds fails the test instead of
    // hanging it. A peer left out of the list is not serviced meanwhile. The condition is
    // evaluated again for the result, so it must only look and change nothing.
    bool runUntil(std::vector<GatedPeer*> peers, const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            server_->poll(1);
            for (GatedPeer* p : peers) p->service();
        }
        return done();
    }
    // The request follows Hello without waiting for an answer. A failed ASSERT leaves only this
    // helper, so callers wait for the request's effect with an ASSERT of their own.
    void greet(GatedPeer& peer, const Bytes& request) {
        ASSERT_TRUE(runUntil({&peer}, [&] { return peer.connected; }));
        peer.send(encode(Hello{kProtocolVersion, "app", "1", "", ""}));
        peer.send(request);
    }

    std::unique_ptr<RoomServer> server_;
};

TEST_F(RoomServerTest, APeerSendingGarbageIsCutOffWhileTheRoomNextToItPlaysOn) {
    GatedPeer host(server_->port());
    GatedPeer guest(server_->port());
    GatedPeer vandal(server_->port());
    greet(host, encode(CreateRoom{2}));
    ASSERT_TRUE(runUntil({&host}, [&] { return host.count<JoinedRoom>() == 1; }));
    greet(guest, encode(JoinRandomRoom{}));
    ASSERT_TRUE(runUntil({&host, &guest}, [&] { return guest.count<JoinedRoom>() == 1; }));
    // Host and guest fill the room of two, so this search must fail, which leaves the vandal
    // greeted but in no room.
    greet(vandal, encode(JoinRandomRoom{}));
    ASSERT_TRUE(runUntil({&vandal}, [&] { return vandal.count<JoinRandomFailed>() == 1; }));

    vandal.send({0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF});
    ASSERT_TRUE(runUntil({&host, &guest, &vandal}, [&] { return vandal.gone; }));
    EXPECT_EQ(vandal.disconnectCode, DisconnectCode::ProtocolViolation);

    // Sent after the cut-off, so its arrival at the host, the room's creator, shows that the relay
    // still works.
    guest.send(encode(CallRequest{1, CallTarget::MasterClient, "Ping", {}}));
    ASSERT_TRUE(runUntil({&host, &guest}, [&] { return host.count<CallDelivered>() == 1; }));
    EXPECT_EQ(server_->core().stats().peersCutOff, 1u);
    EXPECT_EQ(server_->core().playerCount(), 2u);
}

// A round trip far above the last ones, as a loaded machine or network gives now
// and then, once made ENet drop nearly all of a player's stream packets until
// enough acknowledgements came back fast: a quiet duel has few of those.
TEST_F(RoomServerTest, ARoundTripSpikeDropsNoStreamPacket) {
    GatedPeer host(server_->port());
    GatedPeer guest(server_->port());
    greet(host, encode(CreateRoom{2}));
    ASSERT_TRUE(runUntil({&host}, [&] { return host.count<JoinedRoom>() == 1; }));
    greet(guest, encode(JoinRandomRoom{}));
    constexpr std::int32_t unit = kIdsPerActor + 1;
    host.send(encode(Instantiate{unit, "Unit", {0, 0, 0}, {1, 0, 0, 0}}));
    // The stream updates below name this object, so the guest must know it before they start.
    ASSERT_TRUE(runUntil({&host, &guest}, [&] { return guest.count<ObjectCreated>() == 1; }));

    ENetPeer* peer = host.enetPeer();
    // ENet lowers its throttle when a round trip exceeds the last by more than twice the variance:
    // here 500 against 10 + 2 * 1 = 12. The variance must stay below the last round trip, or ENet
    // resets the throttle to its limit instead. At ENet's default step of 2 on a scale of 32,
    // sixteen spikes would reach zero, so twenty leave no margin to luck.
    peer->lastRoundTripTime = 10;
    peer->lastRoundTripTimeVariance = 1;
    for (int spike = 0; spike < 20; ++spike) enet_peer_throttle(peer, 500);
    const CompactBuffer values = compactAll(compactValues(std::vector<WireValue>{100.0f}));
    constexpr int kPackets = 20;
    // All twenty are queued before anything is serviced, each with its own tick from 1 up.
    for (int tick = 1; tick <= kPackets; ++tick) {
        host.send(encode(StreamUpdate{std::uint16_t(tick), {{unit, values.view()}}}), Channel::Stream);
    }
    EXPECT_TRUE(runUntil({&host, &guest}, [&] { return guest.count<StreamDelivered>() == kPackets; }))
        << guest.count<StreamDelivered>() << " of " << kPackets << " stream packets arrived";
}

// A turn's datagrams go to the kernel together; each player still gets every
// message relayed to it, in the order its opponent sent them.
TEST_F(RoomServerTest, RelaysLeaveInBatchesAndInOrder) {
    GatedPeer host(server_->port());
    GatedPeer guest(server_->port());
    greet(host, encode(CreateRoom{2}));
    ASSERT_TRUE(runUntil({&host}, [&] { return host.count<JoinedRoom>() == 1; }));
    greet(guest, encode(JoinRandomRoom{}));
    // Once the host has heard of the guest, a call to the others has someone to reach from either
    // side.
    ASSERT_TRUE(runUntil({&host, &guest}, [&] { return host.count<PlayerEntered>() == 1; }));
    // Taken after the joins, so the differences below cover only the relayed calls.
    const auto before = server_->sendStats();
    constexpr int kCalls = 300;
    for (int i = 0; i < kCalls; ++i) {
        const PackedBuffer args = pack(std::vector<WireValue>{std::int32_t{i}});
        host.send(encode(CallRequest{1, CallTarget::Others, "Step", args.view()}));
        guest.send(encode(CallRequest{1, CallTarget::Others, "Step", args.view()}));
        // Polling only after every tenth pair lets up to twenty calls gather for one turn; the
        // last poll falls at i = 299, so none is left unsent by the loop.
        if (i % 10 == 9) server_->poll(0), host.service(), guest.service();
    }
    ASSERT_TRUE(runUntil({&host, &guest}, [&] {
        return guest.count<CallDelivered>() == kCalls && host.count<CallDelivered>() == kCalls;
    }));
    for (GatedPeer* peer : {&host, &guest}) {
        std::vector<std::int32_t> order;
        // Joining notices are in the same list and are skipped; each call carries its index as its
        // only argument.
        for (const auto& message : peer->received) {
            if (const auto* call = std::get_if<CallDelivered>(&message)) order.push_back(std::get<std::int32_t>(call->args.at(0)));
        }
        std::vector<std::int32_t> sent(kCalls);
        std::iota(sent.begin(), sent.end(), 0);
        // Comparing with 0 to 299 catches a lost, a repeated and a swapped call alike.
        EXPECT_EQ(order, sent);
    }
    const auto after = server_->sendStats();
    EXPECT_EQ(after.dropped, before.dropped);
    // Fewer calls than datagrams is possible only if some call carried several.
    EXPECT_LT(after.systemCalls - before.systemCalls, after.datagrams - before.datagrams)
        << "both players' datagrams of a turn leave in one call";
}

TEST_F(RoomServerTest, ShuttingDownTellsEveryPeerWhy) {
    GatedPeer peer(server_->port());
    // Both ends must see the connection, or shutdown could begin with no peer to tell.
    ASSERT_TRUE(runUntil({&peer}, [&] { return peer.connected && server_->connectedPeers() == 1; }));
    // The peer belongs to the listener until it is joined; the main thread sees only these.
    std::atomic<bool> stop = false;
    std::atomic<bool> heard = false;
    // shutdown() occupies the main thread, so the peer needs another one to service it meanwhile.
    std::thread listener([&] {
        while (!stop && !peer.gone) {
            peer.service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        heard = peer.gone;
    });
    server_->shutdown();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!heard && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Ends the listener even if the peer never heard, so that join() returns; after it the peer's
    // plain fields can be read here.
    stop = true;
    listener.join();
    EXPECT_TRUE(peer.gone);
    EXPECT_EQ(peer.disconnectCode, DisconnectCode::ServerShutdown);
    EXPECT_FALSE(server_->running());
}

// Code guesses are rationed per address over all its connections: the host hands
// the core each peer's address, so five connections from one machine, each within
// its own ration, share the address's twenty.
TEST_F(RoomServerTest, ConnectionsFromOneAddressShareItsRoomCodeGuesses) {
    constexpr int kPeers = 5, kGuessesEach = 5;
    // Held by pointer, so the addresses in `all` stay valid while the vector grows.
    std::vector<std::unique_ptr<GatedPeer>> peers;
    std::vector<GatedPeer*> all;
    for (int i = 0; i < kPeers; ++i) {
        peers.push_back(std::make_unique<GatedPeer>(server_->port()));
        all.push_back(peers.back().get());
    }
    const auto answers = [&] {
        std::size_t n = 0;
        for (const GatedPeer* p : all) n += p->count<PrivateJoinFailed>();
        return n;
    };
    for (GatedPeer* peer : all) {
        ASSERT_TRUE(runUntil(all, [&] { return peer->connected; }));
        peer->send(encode(Hello{kProtocolVersion, "app", "1", "", ""}));
        for (int guess = 0; guess < kGuessesEach; ++guess) peer->send(encode(JoinPrivateRoom{"K7M2QX"}));
    }
    // Each guess gets its own refusal, whatever the reason, so 5 * 5 = 25 answers are awaited.
    ASSERT_TRUE(runUntil(all, [&] { return answers() == std::size_t(kPeers * kGuessesEach); }));
    std::size_t tooMany = 0;
    for (const GatedPeer* p : all)
        for (const ServerMessage& m : p->received)
            if (const auto* failed = std::get_if<PrivateJoinFailed>(&m))
                tooMany += failed->reason == PrivateJoinRefusal::TooManyGuesses;
    // Of 25 guesses 20 fit the shared ration and 5 do not; which connections meet the limit is
    // left open.
    EXPECT_EQ(tooMany, std::size_t(kPeers * kGuessesEach - 20));
}

}  // namespace
}  // namespace kf::server
