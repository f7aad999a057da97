// Games on different keepfall-servers of one fleet (a Redis on loopback): a
// search that finds its room on another server follows the server's redirect
// there, and one sent to a server that has died comes back and searches again.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

#include "platform/net/EnetTransport.h"
#include "server/fleet/FleetRecord.h"
#include "tests/support/ServerProcess.h"
#include "tests/platform/net/support/TestWorld.h"
#include "tests/support/RedisProcess.h"

namespace kf::net::test {
namespace {

using keepfall::test::ServerProcess;

std::unique_ptr<NetworkClient> enetClient() { return std::make_unique<NetworkClient>(std::make_unique<EnetTransport>()); }

ConnectionSettings on(const ServerProcess& server) { return {"127.0.0.1", server.port(), kAppId, "test"}; }

std::vector<std::string> fleetServer(const keepfall::test::RedisProcess& redis) {
    return {"--port", "0", "--fleet", redis.url()};
}

// Asks for a random room until it is seated; a failed try makes no room.
bool searchUntilSeated(TestPlayer& player, std::vector<TestPlayer*> everyone) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::size_t failures = std::count(player.events.events.begin(), player.events.events.end(),
                                                std::string("join random failed"));
        if (!player.client->joinRandomRoom()) return false;
        if (!playUntil(everyone, [&] {
                return player.client->inRoom() ||
                       std::size_t(std::count(player.events.events.begin(), player.events.events.end(),
                                              std::string("join random failed"))) > failures;
            })) {
            return false;
        }
        if (player.client->inRoom()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the directory's next heartbeat
    }
    return false;
}

TEST(FleetRedirect, APlayerOnOneServerIsSentToTheRoomWaitingOnAnotherAndSeatedThere) {
    keepfall::test::RedisProcess redis;
    ASSERT_NE(redis.port(), 0) << redis.why();
    ServerProcess first(fleetServer(redis));
    ServerProcess second(fleetServer(redis));
    ASSERT_TRUE(first.port() != 0 && second.port() != 0) << first.output() << second.output();

    TestPlayer ann(enetClient());
    TestPlayer bob(enetClient());
    ann.client->setNickname("Ann");
    bob.client->setNickname("Bob");
    ASSERT_TRUE(ann.client->connect(on(first), kGameVersion));
    ASSERT_TRUE(bob.client->connect(on(second), kGameVersion));
    ASSERT_TRUE(playUntil({&ann, &bob}, [&] { return ann.client->isConnected() && bob.client->isConnected(); }));
    ASSERT_TRUE(ann.client->createOrJoinRoom());
    ASSERT_TRUE(playUntil({&ann}, [&] { return ann.client->inRoom(); }));

    ASSERT_TRUE(searchUntilSeated(bob, {&ann, &bob})) << second.output();
    EXPECT_EQ(bob.client->roomName(), ann.client->roomName());
    ASSERT_TRUE(playUntil({&ann, &bob}, [&] { return ann.client->players().size() == 2; }));
    EXPECT_TRUE(ann.client->isMasterClient());
    EXPECT_FALSE(bob.client->isMasterClient());
    EXPECT_NE(second.output().find("sent to 127.0.0.1:" + std::to_string(first.port())), std::string::npos)
        << second.output();
    EXPECT_FALSE(bob.events.has("disconnected: server shutdown")) << "the move is no disconnection to the game";
}

TEST(FleetRedirect, APlayerSentToAServerThatDiedComesBackAndSearchesAgain) {
    keepfall::test::RedisProcess redis;
    ASSERT_NE(redis.port(), 0) << redis.why();
    ServerProcess server(fleetServer(redis));
    ASSERT_NE(server.port(), 0) << server.output();
    // The record a server left in its last heartbeat before it died: a room waiting on a port nobody answers.
    const std::uint16_t deadPort = server.port() == 65535 ? 65534 : server.port() + 1;
    redisContext* directory = redisConnect("127.0.0.1", redis.port());
    ASSERT_TRUE(directory && !directory->err);
    kf::server::FleetRecord dead;
    dead.address = {"127.0.0.1", deadPort};
    dead.openLobbies = {{kAppId, kGameVersion}};
    const std::string text = kf::server::encodeFleetRecord(dead);
    const std::string name = "127.0.0.1:" + std::to_string(deadPort);
    freeReplyObject(redisCommand(directory, "SET keepfall:fleet:server:%s %b PX 60000", name.c_str(), text.data(), text.size()));
    freeReplyObject(redisCommand(directory, "SADD keepfall:fleet:servers %s", name.c_str()));

    TestPlayer bob(enetClient());
    ASSERT_TRUE(bob.client->connect(on(server), kGameVersion));
    ASSERT_TRUE(playUntil({&bob}, [&] { return bob.client->isConnected(); }));
    // Until the directory lists it the server answers alone; then it sends the search on.
    const std::string sentOn = "sent to " + name;
    for (int i = 0; i < 100 && server.output().find(sentOn) == std::string::npos; ++i) {
        const std::size_t failures = bob.events.events.size();
        ASSERT_TRUE(bob.client->joinRandomRoom());
        ASSERT_TRUE(playUntil({&bob}, [&] {
            return bob.events.events.size() > failures || server.output().find(sentOn) != std::string::npos;
        }));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the directory's next heartbeat
    }
    ASSERT_NE(server.output().find(sentOn), std::string::npos) << server.output();
    // Its record expires meanwhile, as a dead server's does.
    freeReplyObject(redisCommand(directory, "DEL keepfall:fleet:server:%s", name.c_str()));
    redisFree(directory);

    const std::size_t before = bob.events.events.size();
    ASSERT_TRUE(playUntil({&bob}, [&] { return bob.events.events.size() > before; }));
    EXPECT_EQ(bob.events.events.back(), "join random failed") << "searched again where it came from";
    EXPECT_TRUE(bob.client->isConnected());
    EXPECT_FALSE(bob.events.has("disconnected: connect failed"));
    ASSERT_TRUE(bob.client->createOrJoinRoom());
    EXPECT_TRUE(playUntil({&bob}, [&] { return bob.client->inRoom(); }));
}

}  // namespace
}  // namespace kf::net::test
