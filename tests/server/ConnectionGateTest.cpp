// The connection gate: its cookies, the requests it reads, and the room server behind it
// facing forged connection requests, half-open handshakes, silent peers and a full house.
#include <chrono>
#include <cstring>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <thread>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "server/core/host/ConnectCookies.h"
#include "server/core/host/ConnectRequest.h"
#include "server/core/host/ConnectionGate.h"
#include "link/EnetLibrary.h"
#include "link/GateMessage.h"
#include "server/core/host/RoomServer.h"
#include "server/core/host/SipHash.h"
#include "protocol/ClientMessageCodec.h"
#include "protocol/ServerMessageCodec.h"
#include "tests/server/support/GatedPeer.h"
#include "tests/link/support/RawUdp.h"

namespace kf::server {
namespace {

using namespace proto;
using namespace link;
using link::test::Datagram;
using link::test::UdpSocket;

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

TEST(ConnectRequest, ReadsTheCookieFromWhatEnetReallySends) {
    const Datagram datagram = link::test::enetConnectDatagram(0x01020304);
    ASSERT_FALSE(datagram.empty());
    const auto request = ConnectRequest::parse(datagram);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->data, 0x01020304u);

    EXPECT_FALSE(ConnectRequest::parse(Datagram(datagram.begin(), datagram.end() - 1))) << "truncated";
    Datagram toAPeer = datagram;
    toAPeer[1] = 0x00;  // peer id 0xF00 instead of 0xFFF: addressed to a connection, not a request
    EXPECT_FALSE(ConnectRequest::parse(toAPeer));
    Datagram ping = datagram;
    const std::size_t commandAt = (datagram[0] & 0x80) != 0 ? 4 : 2;  // after the sent time, when there is one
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
    link::test::ForgedConnects forged;
    ASSERT_TRUE(forged.ready());
    UdpSocket forger;
    constexpr std::uint64_t kForged = 10'000;
    // In bursts the socket buffer holds, each burst read before the next: every one is counted.
    for (std::uint64_t sent = 0; sent < kForged;) {
        for (int i = 0; i < 50; ++i, ++sent) forger.sendTo(server_->port(), forged.next());
        ASSERT_TRUE(runUntil({}, [&] { return server_->gateStats().requestsWithoutCookie == sent; }));
    }
    EXPECT_EQ(server_->connectedPeers(), 0u);
    EXPECT_TRUE(forger.receive() == std::nullopt) << "a forged request got an answer";

    GatedPeer player(server_->port());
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

// A sender that reuses its cookie, each request under a connect id of its own, holds
// one handshake; ENet alone would hold each for up to 30 s, the gate lets it go after
// the handshake timeout (and the quarter second it may take to look).
TEST_F(GatedServerTest, AReusedCookieHoldsOneHalfOpenHandshakeThatExpiresQuickly) {
    ServerConfig config;
    config.handshakeTimeoutMs = 300;
    start(config);
    link::test::CookieReuser reuser(server_->port());
    ASSERT_TRUE(reuser.ready());
    ASSERT_TRUE(runUntil({}, [&] { return reuser.haveCookie(); }));
    constexpr std::uint64_t kRequests = 100;
    for (std::uint64_t i = 0; i < kRequests; ++i) {
        reuser.sendConnect();
        server_->poll(0);
    }
    ASSERT_TRUE(runUntil({}, [&] { return server_->gateStats().repeatsDropped == kRequests - 1; }));
    GatedPeer player(server_->port());
    EXPECT_TRUE(runUntil({&player}, [&] { return player.connected; }, std::chrono::seconds(1)));

    runUntil({&player}, [] { return false; }, std::chrono::milliseconds(config.handshakeTimeoutMs + 400));
    reuser.sendConnect();
    runUntil({&player}, [] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(server_->gateStats().repeatsDropped, kRequests - 1) << "the expired handshake still held its place";
    EXPECT_EQ(server_->gateStats().handshakesDeferred, 0u);
}

// The gate on a host whose ENet is played here, on a clock of the test's own: a
// request the gate lets through takes a free peer that waits for its sender's answer
// until the handshake timeout, as ENet's would. Senders are sockets on loopback
// addresses of their own, which receive their cookies for real.
class GateModel {
public:
    static constexpr std::uint32_t kHandshakeMs = 2000;

    explicit GateModel(std::size_t peers) : host_(enet_host_create(nullptr, peers, kChannelCount, 0, 0)) {
        gate_.attach(host_);
    }
    ~GateModel() { enet_host_destroy(host_); }

    // A sender at 127.0.0.`lastByte` with its cookie.
    struct Sender {
        std::unique_ptr<UdpSocket> socket;
        std::uint32_t cookie = 0;
        std::uint32_t lastConnectId = 0;
    };
    Sender sender(std::uint8_t lastByte) {
        Sender s{std::make_unique<UdpSocket>((127u << 24) | lastByte)};
        deliver(s.socket->enetAddress(), encodeGateMessage({GateMessageType::CookieRequest, 0}));
        const auto answer = s.socket->receive();
        const auto cookie = answer ? decodeGateMessage(*answer) : std::nullopt;
        EXPECT_TRUE(cookie && cookie->type == GateMessageType::Cookie);
        s.cookie = cookie ? cookie->cookie : 0;
        return s;
    }
    // A connection request under a new connect id; true when it got past the gate.
    bool connect(Sender& s) { return resend(s, ++s.lastConnectId); }
    // A request under a connect id the sender used before, as ENet resends it.
    bool resend(const Sender& s, std::uint32_t connectId) {
        return deliver(s.socket->enetAddress(), connectDatagram(connectId, s.cookie));
    }
    // A request under a new connect id carrying `cookie`, whoever's it is.
    bool connectCarrying(Sender& s, std::uint32_t cookie) {
        return deliver(s.socket->enetAddress(), connectDatagram(++s.lastConnectId, cookie));
    }
    // Any datagram from the sender; true when it got past the gate.
    bool receive(const Sender& s, Datagram datagram) { return deliver(s.socket->enetAddress(), std::move(datagram)); }
    void advance(std::uint32_t ms) {
        now_ += ms;
        for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
            if (peer->state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && now_ - startedMs_[peer] >= kHandshakeMs) {
                peer->state = ENET_PEER_STATE_DISCONNECTED;
            }
        }
    }
    // Handshakes under way, from the sender or in all.
    std::size_t handshakesOf(const Sender* s = nullptr) const {
        std::size_t count = 0;
        for (const ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
            const ENetAddress from = s ? s->socket->enetAddress() : peer->address;
            const bool same = peer->address.host == from.host && peer->address.port == from.port;
            if (same && peer->state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) ++count;
        }
        return count;
    }
    const GateStats& stats() const { return gate_.stats(); }

private:
    // What ENet sends to connect, with this connect id and cookie.
    Datagram connectDatagram(std::uint32_t connectId, std::uint32_t cookie) {
        if (!templateDatagram_) templateDatagram_ = link::test::ForgedConnects();
        Datagram d = templateDatagram_->nextCarrying(cookie);
        const auto request = ConnectRequest::parse(d);
        EXPECT_TRUE(request);
        const auto at = std::search(d.begin(), d.end(), reinterpret_cast<const std::uint8_t*>(&request->connectId),
                                    reinterpret_cast<const std::uint8_t*>(&request->connectId) + 4);
        std::memcpy(&*at, &connectId, sizeof connectId);
        return d;
    }
    bool deliver(const ENetAddress& from, Datagram datagram) {
        host_->receivedAddress = from;
        host_->receivedData = datagram.data();
        host_->receivedDataLength = datagram.size();
        host_->serviceTime = now_;
        ENetEvent event{};
        if (host_->intercept(host_, &event) != 0) return false;
        if (const auto request = ConnectRequest::parse(datagram)) takePeer(from, *request);
        return true;
    }
    // ENet's part: a resend of an attempt it holds is ignored, a new one takes a free peer.
    void takePeer(const ENetAddress& from, const ConnectRequest& request) {
        ENetPeer* free = nullptr;
        for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
            const bool same = peer->address.host == from.host && peer->address.port == from.port;
            if (peer->state != ENET_PEER_STATE_DISCONNECTED && same && peer->connectID == request.connectId) return;
            if (!free && peer->state == ENET_PEER_STATE_DISCONNECTED) free = peer;
        }
        ASSERT_NE(free, nullptr) << "the gate let a request through to a full host";
        free->state = ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
        free->address = from;
        free->connectID = request.connectId;
        startedMs_[free] = now_;
    }

    EnetLibrary enet_;
    ENetHost* host_;
    ConnectionGate gate_{kHandshakeMs};
    std::uint32_t now_ = 1;
    std::map<const ENetPeer*, std::uint32_t> startedMs_;
    std::optional<link::test::ForgedConnects> templateDatagram_;
};

TEST(ConnectionGateModel, ACookieOpensOneHandshakeAtATime) {
    GateModel model(16);
    auto sender = model.sender(2);
    EXPECT_TRUE(model.connect(sender));
    const std::uint32_t underWay = sender.lastConnectId;
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(model.connect(sender)) << i;
    EXPECT_EQ(model.stats().repeatsDropped, 100u);
    EXPECT_TRUE(model.resend(sender, underWay)) << "a resend of the attempt under way is ENet's to ignore";
    EXPECT_EQ(model.handshakesOf(&sender), 1u);
    model.advance(GateModel::kHandshakeMs);
    EXPECT_EQ(model.handshakesOf(&sender), 0u);
    EXPECT_TRUE(model.connect(sender)) << "once the handshake is over the cookie opens another";
    EXPECT_EQ(model.handshakesOf(&sender), 1u);
}

// Gate datagrams other than a well-formed cookie request get no answer (so a sender
// forging another's address makes the server send that address nothing), and a
// connection request reaches ENet only with a fresh cookie of its own address and port.
TEST(ConnectionGateModel, OnlyAWellFormedRequestIsAnsweredAndOnlyAFreshCookieOfItsOwnOpensAHandshake) {
    GateModel model(16);
    auto sender = model.sender(2);
    auto other = model.sender(3);
    const std::uint64_t issued = model.stats().cookiesIssued;
    Datagram longer = encodeGateMessage({GateMessageType::CookieRequest, 0});
    longer.push_back(0);
    Datagram shorter = encodeGateMessage({GateMessageType::CookieRequest, 0});
    shorter.pop_back();
    const std::vector<std::pair<const char*, Datagram>> unanswered = {
        {"a request a byte too long", longer},
        {"a request a byte short", shorter},
        {"a cookie, the server's own answer", encodeGateMessage({GateMessageType::Cookie, sender.cookie})},
        {"\"server full\"", encodeGateMessage({GateMessageType::ServerFull, 0})},
    };
    for (const auto& [what, datagram] : unanswered) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(model.receive(sender, datagram)) << "ENet would read a gate datagram";
        EXPECT_FALSE(sender.socket->receive()) << "answered";
    }
    EXPECT_EQ(model.stats().cookiesIssued, issued);

    EXPECT_FALSE(model.connectCarrying(other, sender.cookie)) << "another sender's cookie";
    EXPECT_FALSE(model.connectCarrying(sender, sender.cookie ^ 1)) << "a guessed cookie";
    model.advance(2 * ConnectCookies::kWindowMs);
    EXPECT_FALSE(model.connect(sender)) << "a cookie replayed after its time";
    EXPECT_EQ(model.stats().requestsWithoutCookie, 3u);
    EXPECT_EQ(model.handshakesOf(), 0u);
    auto fresh = model.sender(2);
    EXPECT_TRUE(model.connect(fresh));
}

// Senders that each hold a handshake. While fewer than half the bound are under way, an
// address opens as many as it likes; past that, a few per address; never more than the bound.
TEST(ConnectionGateModel, HandshakesAreBoundedInAllAndPerAddressOnceCrowded) {
    GateModel model(ConnectionGate::kMaxPendingHandshakes + 8);
    std::vector<GateModel::Sender> senders;
    // New senders of the address open handshakes until one is refused; how many got in.
    const auto openUntilRefused = [&](std::uint8_t address) {
        std::size_t opened = 0;
        for (;;) {
            senders.push_back(model.sender(address));
            if (!model.connect(senders.back())) return opened;
            ++opened;
        }
    };
    EXPECT_EQ(openUntilRefused(2), ConnectionGate::kCrowdedHandshakes);
    EXPECT_EQ(model.stats().deferredForAddress, 1u);
    EXPECT_EQ(openUntilRefused(3), ConnectionGate::kMaxHandshakesPerAddress);
    EXPECT_EQ(model.stats().deferredForAddress, 2u);
    std::uint8_t address = 4;
    while (model.handshakesOf() < ConnectionGate::kMaxPendingHandshakes) {
        EXPECT_EQ(openUntilRefused(address++), ConnectionGate::kMaxHandshakesPerAddress);
    }
    EXPECT_EQ(model.handshakesOf(), ConnectionGate::kMaxPendingHandshakes);
    const std::uint64_t deferred = model.stats().handshakesDeferred;
    EXPECT_EQ(openUntilRefused(100), 0u);
    EXPECT_EQ(model.stats().handshakesDeferred, deferred + 1);
    model.advance(GateModel::kHandshakeMs);
    EXPECT_EQ(model.handshakesOf(), 0u);
    EXPECT_EQ(openUntilRefused(2), ConnectionGate::kCrowdedHandshakes);
}

// A socket reuses its cookie at 1,000 requests a second, on the server's clock. A
// player's game (ENet resends its request after 0.5 s, then 1 s more), from another
// machine or from behind the flooder's own address, is let in on its first request.
TEST(ConnectionGateModel, APlayerGetsInAtOnceDuringAFloodOfOneReusedCookie) {
    struct Case {
        const char* name;
        std::uint8_t playerAddress;
    };
    for (const Case c : {Case{"another address", 3}, Case{"the flooder's address", 2}}) {
        SCOPED_TRACE(c.name);
        GateModel model(ConnectionGate::kMaxPendingHandshakes);
        auto flooder = model.sender(2);
        auto player = model.sender(c.playerAddress);
        std::size_t mostHeld = 0;
        std::optional<std::uint32_t> admittedAtMs;
        for (std::uint32_t ms = 0; ms < 5000; ++ms) {
            model.connect(flooder);
            mostHeld = std::max(mostHeld, model.handshakesOf(&flooder));
            if (ms == 1000 && model.connect(player)) admittedAtMs = ms;
            const bool resends = ms == 1500 || ms == 2500;
            if (resends && !admittedAtMs && model.resend(player, player.lastConnectId)) admittedAtMs = ms;
            model.advance(1);
        }
        ASSERT_TRUE(admittedAtMs.has_value());
        EXPECT_EQ(*admittedAtMs, 1000u);
        EXPECT_EQ(mostHeld, 1u);
        EXPECT_GE(model.stats().repeatsDropped, 4990u);
    }
}

}  // namespace
}  // namespace kf::server
