// keepfall-server under a connection flood, as a player's game meets it: forged
// connection requests and connections that never greet do not keep a player out, and
// a server without a free slot says so.
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#include <thread>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "platform/net/EnetTransport.h"
#include "link/GateClient.h"
#include "protocol/ProtocolLimits.h"
#include "tests/support/ServerProcess.h"
#include "tests/platform/net/support/TestWorld.h"
#include "tests/link/support/RawUdp.h"

namespace kf::net::test {
namespace {

using Clock = std::chrono::steady_clock;
using keepfall::test::ServerProcess;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr int kForged = 10'000;
constexpr std::size_t kSilent = 1'000;

bool waitFor(const std::function<void()>& step, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done() && Clock::now() < deadline) {
        step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

void sendForgedRequests(std::uint16_t port) {
    link::test::ForgedConnects forged;
    ASSERT_TRUE(forged.ready());
    link::test::UdpSocket forger;
    // Bursts that a socket buffer of the system's default size holds.
    for (int sent = 0; sent < kForged; ++sent) {
        forger.sendTo(port, forged.next());
        if (sent % 100 == 99) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Connections from one machine that complete ENet's handshake, through the gate, and then
// say nothing. They come from a few sockets at once, as the server lets each socket's
// cookie open one handshake at a time.
class SilentCrowd {
public:
    static constexpr std::size_t kSockets = 8;

    explicit SilentCrowd(std::uint16_t port) {
        ENetAddress server{};
        enet_address_set_host_ip(&server, "127.0.0.1");
        server.port = port;
        for (std::size_t i = 0; i < kSockets; ++i) {
            sockets_.push_back(std::make_unique<Socket>(kSilent / kSockets));
            sockets_.back()->gate.ask(server);
        }
    }

    // Each socket opens its share one after another.
    bool connectAll() {
        const auto haveCookies = [&] {
            return std::all_of(sockets_.begin(), sockets_.end(), [](const auto& s) { return s->gate.cookie().has_value(); });
        };
        if (!waitFor([&] { service(); }, haveCookies, std::chrono::seconds(2))) return false;
        const auto open = [&] {
            for (auto& socket : sockets_) {
                if (socket->opened < socket->share && socket->gate.connect(proto::kChannelCount)) ++socket->opened;
            }
            service();
        };
        return waitFor(open, [&] { return connected_ == kSilent; }, std::chrono::seconds(10));
    }
    void service() {
        for (auto& socket : sockets_) {
            socket->gate.keepAsking();
            ENetEvent event;
            while (enet_host_service(socket->host, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) ++connected_;
                if (event.type == ENET_EVENT_TYPE_DISCONNECT) ++cutOff_;
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            }
        }
    }
    std::size_t connected() const { return connected_; }
    std::size_t cutOff() const { return cutOff_; }

private:
    struct Socket {
        explicit Socket(std::size_t peers)
            : host(enet_host_create(nullptr, peers, proto::kChannelCount, 0, 0)), gate(*host), share(peers) {}
        ~Socket() { enet_host_destroy(host); }
        ENetHost* host;
        link::GateClient gate;
        std::size_t share;
        std::size_t opened = 0;
    };

    link::EnetLibrary enet_;
    std::vector<std::unique_ptr<Socket>> sockets_;
    std::size_t connected_ = 0;
    std::size_t cutOff_ = 0;
};

TEST(ConnectionFlood, ForgedRequestsAndSilentConnectionsKeepNoPlayerOutAndCostTheServerNoMemory) {
    ServerProcess server({"--port", "0", "--greeting-timeout", "2000"});
    ASSERT_NE(server.port(), 0) << server.output();
    const std::size_t residentBefore = server.residentKb();
    SilentCrowd crowd(server.port());
    ASSERT_TRUE(crowd.connectAll()) << crowd.connected() << " of " << kSilent << " connected";
    // Without the gate each of these would hold one of the slots left for seconds.
    sendForgedRequests(server.port());

    TestPlayer player(std::make_unique<NetworkClient>(std::make_unique<EnetTransport>()));
    const auto start = Clock::now();
    ASSERT_TRUE(player.client->connect({"127.0.0.1", server.port(), kAppId, "eu"}, kGameVersion));
    const auto frame = [&] {
        player.frame();
        crowd.service();
    };
    // In well under a second on an idle machine; the bound leaves room for a
    // loaded one (a sanitizer build on two cores) and stays far below the half
    // minute the flood locked players out for, and below the silent
    // connections' greeting timeout, so they still hold their slots meanwhile.
    const auto limit = std::chrono::seconds(3);
    ASSERT_TRUE(waitFor(frame, [&] { return player.client->isConnected(); }, limit));
    ASSERT_TRUE(player.client->createRoom());
    ASSERT_TRUE(waitFor(frame, [&] { return player.client->inRoom(); }, limit));
    EXPECT_LT(Clock::now() - start, limit);
    EXPECT_EQ(crowd.cutOff(), 0u) << "the silent connections were still holding their slots";

    // Past the greeting timeout (5 s from each one's own connection; a loaded
    // machine takes longer to see them all go) the crowd is gone and the player plays on.
    ASSERT_TRUE(waitFor(frame, [&] { return crowd.cutOff() == kSilent; }, std::chrono::seconds(20)));
    EXPECT_TRUE(player.client->inRoom());
    // The sanitizers' own bookkeeping grows with every allocation, freed or not.
    if (!kSanitized) {
        EXPECT_LT(server.residentKb(), residentBefore + 1024) << "from " << residentBefore << " kB";
    }
    EXPECT_EQ(server.stop(), 0);
}

// One socket with a valid cookie of its own opens a handshake under a new connect id
// every millisecond and completes none. A player's game that comes meanwhile is in
// a room within a second on an idle machine.
TEST(ConnectionFlood, ASocketReusingItsCookieKeepsNoPlayerOut) {
    ServerProcess server({"--port", "0"});
    ASSERT_NE(server.port(), 0) << server.output();
    link::test::CookieReuser reuser(server.port());
    ASSERT_TRUE(reuser.ready());
    ASSERT_TRUE(waitFor([] {}, [&] { return reuser.haveCookie(); }, std::chrono::seconds(2)));

    constexpr int kPerSecond = 1000;
    const auto floodStart = Clock::now();
    int sent = 0;
    const auto flood = [&] {
        const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - floodStart).count() *
                         kPerSecond / 1000;
        for (; sent < due; ++sent) reuser.sendConnect();
    };
    // Long enough for every handshake slot a reused cookie could take to be taken.
    waitFor(flood, [] { return false; }, std::chrono::milliseconds(500));

    TestPlayer player(std::make_unique<NetworkClient>(std::make_unique<EnetTransport>()));
    const auto start = Clock::now();
    ASSERT_TRUE(player.client->connect({"127.0.0.1", server.port(), kAppId, "eu"}, kGameVersion));
    const auto frame = [&] {
        flood();
        player.frame();
    };
    // As above: well under a second idle, room for a loaded machine.
    const auto limit = std::chrono::seconds(3);
    const bool connected = waitFor(frame, [&] { return player.client->isConnected(); }, limit);
    const bool seated = connected && player.client->createRoom() &&
                        waitFor(frame, [&] { return player.client->inRoom(); }, limit);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    std::printf("%s after %lld ms, %d reused-cookie requests sent at %d/s\n", seated ? "seated" : "NOT seated",
                static_cast<long long>(took.count()), sent, kPerSecond);
    EXPECT_TRUE(seated);
    EXPECT_LT(took, limit);
    EXPECT_EQ(server.stop(), 0);
}

// Players behind one address (a crowded NAT) who all press battle at once: while the
// server is not crowded with handshakes, none of them waits for another.
TEST(ConnectionFlood, ManyPlayersBehindOneAddressAllGetIn) {
    ServerProcess server({"--port", "0"});
    ASSERT_NE(server.port(), 0) << server.output();
    constexpr std::size_t kPlayers = 32;
    std::vector<std::unique_ptr<TestPlayer>> players;
    for (std::size_t i = 0; i < kPlayers; ++i) {
        players.push_back(std::make_unique<TestPlayer>(std::make_unique<NetworkClient>(std::make_unique<EnetTransport>())));
    }
    const auto start = Clock::now();
    for (auto& p : players) ASSERT_TRUE(p->client->connect({"127.0.0.1", server.port(), kAppId, "eu"}, kGameVersion));
    const auto frames = [&] {
        for (auto& p : players) p->frame();
    };
    const auto allIn = [&] {
        return std::all_of(players.begin(), players.end(), [](const auto& p) { return p->client->isConnected(); });
    };
    // Well under a second idle; a request held back would wait for its resend, half a second on.
    const bool in = waitFor(frames, allIn, std::chrono::seconds(10));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    std::printf("%zu players of one address %s after %lld ms\n", kPlayers, in ? "connected" : "NOT all connected",
                static_cast<long long>(took.count()));
    EXPECT_TRUE(in);
    EXPECT_EQ(server.stop(), 0);
}

TEST(ConnectionFlood, AGameThatFindsTheServerFullIsToldSo) {
    ServerProcess server({"--port", "0", "--max-peers", "1", "--shards", "1"});
    ASSERT_NE(server.port(), 0) << server.output();
    const ConnectionSettings settings{"127.0.0.1", server.port(), kAppId, "eu"};
    TestPlayer first(std::make_unique<NetworkClient>(std::make_unique<EnetTransport>()));
    TestPlayer second(std::make_unique<NetworkClient>(std::make_unique<EnetTransport>()));
    const auto frames = [&] {
        first.frame();
        second.frame();
    };
    ASSERT_TRUE(first.client->connect(settings, kGameVersion));
    ASSERT_TRUE(waitFor(frames, [&] { return first.client->isConnected(); }, std::chrono::seconds(2)));
    ASSERT_TRUE(second.client->connect(settings, kGameVersion));
    EXPECT_TRUE(waitFor(frames, [&] { return second.events.has("disconnected: the room server is full"); },
                        std::chrono::seconds(2)))
        << ::testing::PrintToString(second.events.events);
    EXPECT_TRUE(first.client->isConnected());
}

}  // namespace
}  // namespace kf::net::test
