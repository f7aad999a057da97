// The connection gate: its cookies, its datagrams, and the room server behind it
// facing forged connection requests, half-open handshakes, silent peers and a full house.
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "server/core/host/ConnectCookies.h"
#include "server/core/host/ConnectRequest.h"
#include "link/GateMessage.h"
#include "server/core/host/RoomServer.h"
#include "server/core/host/SipHash.h"
#include "protocol/ClientMessageCodec.h"
#include "protocol/ServerMessageCodec.h"
#include "tests/server/support/GatedPeer.h"
#include "tests/server/support/RawUdp.h"

namespace kf::server {
namespace {

using namespace proto;
using namespace link;
using test::Datagram;
using test::UdpSocket;

// The lengths straddle the hash's eight-byte block: 0 has no input, 7 is a tail alone, 8 is one
// full block with an empty tail, and 15 is a block followed by the longest possible tail.
TEST(SipHash, MatchesThePublishedVectors) {
    // These are the bytes 00 to 0f read as two little-endian words, so byte 00 is the lowest byte
    // of the first word.
    const std::array<std::uint64_t, 2> key{0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};
    struct Case {
        std::size_t length;  // of the message 00 01 02 ...
        std::uint64_t hash;
    };
    for (const Case& c : {Case{0, 0x726fdb47dd0e0e31ull}, Case{7, 0xab0200f58b01d137ull},
                          Case{8, 0x93f5f5799a932462ull}, Case{15, 0xa129ca6149be45e5ull}}) {
        Datagram message(c.length);
        for (std::size_t i = 0; i < c.length; ++i) message[i] = static_cast<std::uint8_t>(i);
        EXPECT_EQ(sipHash24(key, message), c.hash) << c.length << " bytes";
    }
}

// Starts from a zeroed address so that fields ENet does not set here cannot differ between two
// calls. The port is in host byte order, as ENet keeps it.
ENetAddress address(const char* ip, std::uint16_t port) {
    ENetAddress a{};
    enet_address_set_host_ip(&a, ip);
    a.port = port;
    return a;
}

TEST(ConnectCookies, ACookieServesOnlyItsOwnAddressAndOnlyForAWhile) {
    // Time is passed in as a number, so expiry is tested without waiting.
    const ConnectCookies cookies;
    const ENetAddress client = address("127.0.0.1", 40000);
    constexpr std::uint32_t now = 123'456;
    const std::uint32_t cookie = cookies.issue(client, now);
    EXPECT_TRUE(cookies.valid(client, cookie, now));
    // A cookie must still work one full window after its issue and must be dead after two. When it
    // dies between those points is left open here.
    EXPECT_TRUE(cookies.valid(client, cookie, now + ConnectCookies::kWindowMs));
    EXPECT_FALSE(cookies.valid(client, cookie, now + 2 * ConnectCookies::kWindowMs));
    // The port and then the host change by one while the time stays the same, so only the address
    // can cause the refusal.
    EXPECT_FALSE(cookies.valid(address("127.0.0.1", 40001), cookie, now));
    EXPECT_FALSE(cookies.valid(address("127.0.0.2", 40000), cookie, now));
    // A second instance must not accept the first one's cookies, so two default-constructed
    // objects may not share a key.
    EXPECT_FALSE(ConnectCookies().valid(client, cookie, now)) << "another server's key";
}

TEST(GateMessage, RoundTripsAndRefusesAnythingElse) {
    for (const GateMessage m : {GateMessage{GateMessageType::CookieRequest, 0},
                                GateMessage{GateMessageType::Cookie, 0xDEADBEEF},
                                GateMessage{GateMessageType::ServerFull, 0}}) {
        const auto decoded = decodeGateMessage(encodeGateMessage(m));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->type, m.type);
        EXPECT_EQ(decoded->cookie, m.cookie);
    }
    EXPECT_EQ(encodeGateMessage({GateMessageType::CookieRequest, 0}).size(), kCookieRequestBytes);
    // The request must be at least as long as the cookie sent in reply. Otherwise a datagram with
    // a false source address would make the server send that address more bytes than it received.
    EXPECT_GE(kCookieRequestBytes, encodeGateMessage({GateMessageType::Cookie, 1}).size()) << "amplifies";

    Datagram longer = encodeGateMessage({GateMessageType::Cookie, 7});
    longer.push_back(0);
    Datagram unknownType = encodeGateMessage({GateMessageType::ServerFull, 0});
    // The type is the last byte of this message, so 9 spoils only the type and leaves the leading
    // marker whole. The check with isGateDatagram below depends on that.
    unknownType.back() = 9;
    Datagram shortRequest = encodeGateMessage({GateMessageType::CookieRequest, 0});
    shortRequest.resize(8);
    for (const Datagram& bad : {longer, unknownType, shortRequest, Datagram{0xFF, 0xFF, 'K'}}) {
        EXPECT_FALSE(decodeGateMessage(bad));
    }
    // Recognising a gate datagram is looser than decoding it: an unknown type still counts as one.
    // A real ENet connect does not, which lets both kinds arrive on the same port.
    EXPECT_TRUE(isGateDatagram(unknownType));
    EXPECT_FALSE(isGateDatagram(test::enetConnectDatagram(0)));
}

// The datagram is made by ENet and not written by hand, so a change in ENet's layout would show up
// here.
TEST(ConnectRequest, ReadsTheCookieFromWhatEnetReallySends) {
    const Datagram datagram = test::enetConnectDatagram(0x01020304);
    ASSERT_FALSE(datagram.empty());
    const auto request = ConnectRequest::parse(datagram);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->data, 0x01020304u);

    EXPECT_FALSE(ConnectRequest::parse(Datagram(datagram.begin(), datagram.end() - 1))) << "truncated";
    Datagram toAPeer = datagram;
    toAPeer[1] = 0x00;  // peer id 0xF00 instead of 0xFFF: addressed to a connection, not a request
    EXPECT_FALSE(ConnectRequest::parse(toAPeer));
    Datagram ping = datagram;
    // The top bit of the big-endian header says whether a two-byte sent time follows the two-byte
    // peer id, so the first command starts at offset 4 or 2.
    const std::size_t commandAt = (datagram[0] & 0x80) != 0 ? 4 : 2;  // after the sent time, when there is one
    // ENet keeps the command number in the low four bits and flags in the high four. Keeping the
    // high bits makes the command number the only difference.
    ping[commandAt] = static_cast<std::uint8_t>((ping[commandAt] & 0xF0) | ENET_PROTOCOL_COMMAND_PING);
    EXPECT_FALSE(ConnectRequest::parse(ping)) << "the first command is not CONNECT";
}

using test::GatedPeer;

// The greeting has to go first, because the room core cuts off a peer whose first message is
// anything else. Neither send waits for a reply.
void greetAndCreateRoom(GatedPeer& peer) {
    peer.send(encode(Hello{kProtocolVersion, "app", "1", "", ""}));
    peer.send(encode(CreateRoom{2}));
}

// The server and the peers take turns inside runUntil, so a peer missing from its list is not
// serviced during that wait.
class GatedServerTest : public ::testing::Test {
protected:
    void start(ServerConfig config) {
        // Port 0 lets the system choose a free port, so tests must read the real one from
        // server_->port().
        config.port = 0;
        server_ = std::make_unique<RoomServer>(config);
        ASSERT_TRUE(server_->start());
    }
    // Tests done before each round and once more at the end, so a condition met in the last round
    // counts even if the deadline has passed. The predicate may therefore run again after it has
    // been true and must allow for that.
    bool runUntil(std::vector<GatedPeer*> peers, const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            server_->poll(1);
            for (GatedPeer* p : peers) p->service();
        }
        return done();
    }

    std::unique_ptr<RoomServer> server_;
};

TEST_F(GatedServerTest, ForgedConnectionRequestsTakeNoSlotAndAPlayerStillGetsIn) {
    start({});
    test::ForgedConnects forged;
    ASSERT_TRUE(forged.ready());
    UdpSocket forger;
    constexpr std::uint64_t kForged = 10'000;
    // In bursts the socket buffer holds, each burst read before the next: every one is counted.
    for (std::uint64_t sent = 0; sent < kForged;) {
        for (int i = 0; i < 50; ++i, ++sent) forger.sendTo(server_->port(), forged.next());
        // Waits for exact equality at 50, 100 and so on up to 10,000. A datagram lost or counted
        // twice would keep the totals apart until the time limit.
        ASSERT_TRUE(runUntil({}, [&] { return server_->gateStats().requestsWithoutCookie == sent; }));
    }
    EXPECT_EQ(server_->connectedPeers(), 0u);
    // Silence matters as much as the free slot: the address named in a forged request must receive
    // nothing.
    EXPECT_TRUE(forger.receive() == std::nullopt) << "a forged request got an answer";

    GatedPeer player(server_->port());
    // One second instead of the usual five, so the flood may not leave the server slow to admit a
    // real player.
    ASSERT_TRUE(runUntil({&player}, [&] { return player.connected; }, std::chrono::seconds(1)));
    greetAndCreateRoom(player);
    EXPECT_TRUE(runUntil({&player}, [&] { return player.count<JoinedRoom>() > 0; }, std::chrono::seconds(1)));
}

TEST_F(GatedServerTest, AConnectionThatNeverGreetsIsCutOffAndOneThatGreetsStays) {
    ServerConfig config;
    config.core.greetingTimeoutMs = 200;
    start(config);
    GatedPeer silent(server_->port());
    GatedPeer player(server_->port());
    // Both must be connected before one greets, so the greeting is the only difference between
    // them.
    ASSERT_TRUE(runUntil({&silent, &player}, [&] { return silent.connected && player.connected; }));
    greetAndCreateRoom(player);
    ASSERT_TRUE(runUntil({&silent, &player}, [&] { return silent.gone; }));
    EXPECT_EQ(silent.disconnectCode, DisconnectCode::NoGreeting);
    EXPECT_TRUE(player.count<JoinedRoom>() > 0);
    EXPECT_FALSE(player.gone);
    // The count falls to one, which shows that the silent peer's slot was given back.
    EXPECT_EQ(server_->connectedPeers(), 1u);
}

TEST_F(GatedServerTest, APeerOverTheLimitIsToldTheServerIsFull) {
    ServerConfig config;
    config.maxPeers = 1;
    start(config);
    GatedPeer first(server_->port());
    ASSERT_TRUE(runUntil({&first}, [&] { return first.connected; }));
    GatedPeer second(server_->port());
    // The second peer gets an explicit refusal and need not wait for its connection attempt to
    // time out.
    ASSERT_TRUE(runUntil({&first, &second}, [&] { return second.serverFull(); }));
    EXPECT_FALSE(second.connected);
    EXPECT_EQ(server_->gateStats().refusedFull, 1u);
}

// A sender that gets a cookie and then opens handshakes it never completes.
TEST_F(GatedServerTest, HalfOpenHandshakesAreBoundedAndExpireQuickly) {
    ServerConfig config;
    // Short enough for the test to wait out the expiry.
    config.handshakeTimeoutMs = 300;
    start(config);
    UdpSocket sender;
    // A raw socket can hold a genuine cookie and then leave ENet's handshake unanswered.
    sender.sendTo(server_->port(), encodeGateMessage({GateMessageType::CookieRequest, 0}));
    std::optional<Datagram> answer;
    ASSERT_TRUE(runUntil({}, [&] {
        // Keeps the first answer, since the predicate runs again after success and another receive
        // could overwrite it with nothing.
        if (!answer) answer = sender.receive();
        return answer.has_value();
    }));
    const auto cookie = decodeGateMessage(*answer);
    ASSERT_TRUE(cookie && cookie->type == GateMessageType::Cookie);

    // Requests that carry the sender's own cookie, each under a connect id of its own.
    Datagram request = test::enetConnectDatagram(cookie->cookie);
    // Parsed only to learn the connect id. The search below finds its bytes in the datagram, so
    // the test does not fix the offset by hand.
    const auto request0 = ConnectRequest::parse(request);
    ASSERT_TRUE(request0);
    const auto at = static_cast<std::size_t>(
        std::search(request.begin(), request.end(), reinterpret_cast<const std::uint8_t*>(&request0->connectId),
                    reinterpret_cast<const std::uint8_t*>(&request0->connectId) + 4) - request.begin());
    // With a limit of N pending handshakes this sends N + 36 requests, so exactly 36 should be
    // deferred.
    constexpr std::uint32_t kHalfOpen = ConnectionGate::kMaxPendingHandshakes + 36;
    for (std::uint32_t i = 1; i <= kHalfOpen; ++i) {
        // A new id each time makes ENet see a new connection. A repeated id from the same address
        // would be taken as a duplicate of the first.
        std::memcpy(request.data() + at, &i, sizeof i);
        sender.sendTo(server_->port(), request);
        // Polling after each send keeps the requests from piling up in the socket buffer.
        server_->poll(0);
    }
    ASSERT_TRUE(runUntil({}, [&] { return server_->gateStats().handshakesDeferred == 36; }));

    // While they are under way a request finds no room among the handshakes.
    GatedPeer early(server_->port());
    ASSERT_TRUE(runUntil({&early}, [&] { return server_->gateStats().handshakesDeferred > 36; }));
    // ENet alone would hold them for up to 30 s; the gate lets them go after the handshake
    // timeout (and the quarter second it may take to look).
    runUntil({}, [] { return false; }, std::chrono::milliseconds(config.handshakeTimeoutMs + 400));
    // The wait above lasts 300 + 400 = 700 ms, longer than the 300 ms timeout plus the 250 ms
    // between looks, so the old handshakes must have given up their places.
    GatedPeer player(server_->port());
    EXPECT_TRUE(runUntil({&player}, [&] { return player.connected; }, std::chrono::seconds(1)));
}

}  // namespace
}  // namespace kf::server
