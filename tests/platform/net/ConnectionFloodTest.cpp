// keepfall-server under a connection flood, as a player's game meets it: forged
// connection requests and connections that never greet do not keep a player out, and
// a server without a free slot says so.
#include <chrono>
#include <functional>
#include <thread>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "platform/net/EnetTransport.h"
#include "link/GateClient.h"
#include "protocol/ProtocolLimits.h"
#include "tests/platform/net/support/ServerProcess.h"
#include "tests/platform/net/support/TestWorld.h"
#include "tests/server/support/RawUdp.h"

namespace kf::net::test {
namespace {

using Clock = std::chrono::steady_clock;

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
    server::test::ForgedConnects forged;
    ASSERT_TRUE(forged.ready());
    server::test::UdpSocket forger;
    // Bursts that a socket buffer of the system's default size holds.
    for (int sent = 0; sent < kForged; ++sent) {
        forger.sendTo(port, forged.next());
        if (sent % 100 == 99) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Connections from one machine that complete ENet's handshake, through the gate, and then say nothing.
class SilentCrowd {
public:
    explicit SilentCrowd(std::uint16_t port) : host_(enet_host_create(nullptr, kSilent, proto::kChannelCount, 0, 0)), gate_(*host_) {
        ENetAddress server{};
        enet_address_set_host_ip(&server, "127.0.0.1");
        server.port = port;
        gate_.ask(server);
    }
    ~SilentCrowd() { enet_host_destroy(host_); }

    // Opens them a few at a time, as the server lets handshakes in.
    bool connectAll() {
        if (!waitFor([&] { service(); }, [&] { return gate_.cookie().has_value(); }, std::chrono::seconds(2))) return false;
        for (std::size_t opened = 0; opened < kSilent;) {
            for (int i = 0; i < 32 && opened < kSilent; ++i, ++opened) gate_.connect(proto::kChannelCount);
            if (!waitFor([&] { service(); }, [&] { return connected_ == opened; }, std::chrono::seconds(5))) return false;
        }
        return true;
    }
    void service() {
        gate_.keepAsking();
        ENetEvent event;
        while (enet_host_service(host_, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) ++connected_;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) ++cutOff_;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    }
    std::size_t connected() const { return connected_; }
    std::size_t cutOff() const { return cutOff_; }

private:
    link::EnetLibrary enet_;
    ENetHost* host_;
    link::GateClient gate_;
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

TEST(ConnectionFlood, AGameThatFindsTheServerFullIsToldSo) {
    ServerProcess server({"--port", "0", "--max-peers", "1"});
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
