// With no room server on loopback, the game starts one itself and a second game
// on the machine joins it.
#include <chrono>
#include <functional>
#include <thread>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "platform/localserver/EmbeddedServer.h"
#include "platform/net/EnetTransport.h"
#include "platform/localserver/OnlineClient.h"
#include "link/EnetLibrary.h"
#include "tests/support/ServerProcess.h"
#include "tests/platform/net/support/TestWorld.h"

namespace kf::net::test {
namespace {

using keepfall::test::ServerProcess;

// A loopback port nothing listens on (it was free a moment ago).
std::uint16_t freePort() {
    link::EnetLibrary enet;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* host = enet_host_create(&address, 1, 1, 0, 0);
    if (!host) return 0;
    const std::uint16_t port = host->address.port;
    enet_host_destroy(host);
    return port;
}

ClientOptions quickProbe() {
    ClientOptions options;
    options.localServerProbeSeconds = 0.25;
    return options;
}

TEST(EmbeddedServer, WithNoServerOnLoopbackTheGameRunsOneAndASecondGameJoinsIt) {
    const std::uint16_t port = freePort();
    ASSERT_NE(port, 0);
    const ConnectionSettings settings{"127.0.0.1", port, kAppId, "local"};
    TestPlayer first(makeOnlineClient(quickProbe()));
    TestPlayer second(std::make_unique<NetworkClient>(std::make_unique<EnetTransport>()));

    ASSERT_TRUE(first.client->connect(settings, kGameVersion));
    ASSERT_TRUE(playUntil({&first}, [&] { return first.client->isConnected(); }));
    ASSERT_TRUE(first.client->createRoom());
    ASSERT_TRUE(playUntil({&first}, [&] { return first.client->inRoom(); }));

    ASSERT_TRUE(second.client->connect(settings, kGameVersion));
    ASSERT_TRUE(playUntil({&first, &second}, [&] { return second.client->isConnected(); }));
    ASSERT_TRUE(second.client->joinRandomRoom());
    ASSERT_TRUE(playUntil({&first, &second}, [&] { return first.client->players().size() == 2; }));
    EXPECT_EQ(second.client->roomName(), first.client->roomName());
    EXPECT_TRUE(first.client->isMasterClient());
}

TEST(EmbeddedServer, AServerThatAnswersIsUsedAndNoneIsStarted) {
    ServerProcess server;
    ASSERT_NE(server.port(), 0);
    auto embedded = std::make_unique<EmbeddedServer>();
    const EmbeddedServer& watched = *embedded;
    TestPlayer player(std::make_unique<NetworkClient>(std::make_unique<EnetTransport>(), std::move(embedded), quickProbe()));
    ASSERT_TRUE(player.client->connect({"127.0.0.1", server.port(), kAppId, "local"}, kGameVersion));
    ASSERT_TRUE(playUntil({&player}, [&] { return player.client->isConnected(); }));
    for (int i = 0; i < 30; ++i) player.frame();  // well past the probe time
    EXPECT_FALSE(watched.running());
}

}  // namespace
}  // namespace kf::net::test
