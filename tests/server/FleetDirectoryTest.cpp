// Servers of one fleet through a real Redis on loopback: each sees what the
// others offer, one that stops beating drops out, a bad record is refused, and
// a directory that is down or frozen never holds up the room threads.
#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

#include "server/core/ServerLog.h"
#include "server/fleet/FleetDirectory.h"
#include <spdlog/sinks/ringbuffer_sink.h>
#include "tests/support/RedisProcess.h"

namespace kf::server {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// What one fake server offers, changed by the test while its directory runs.
class Offer {
public:
    void set(FleetRecord record) {
        const std::lock_guard lock(mutex_);
        record_ = std::move(record);
    }
    FleetRecord get() const {
        const std::lock_guard lock(mutex_);
        return record_;
    }

private:
    mutable std::mutex mutex_;
    FleetRecord record_;
};

FleetSettings settingsFor(const keepfall::test::RedisProcess& redis) {
    FleetSettings settings{*FleetUrl::parse(redis.url())};
    settings.heartbeat = 50ms;
    settings.expiry = 400ms;
    settings.timeout = 100ms;
    return settings;
}

// Waits up to 10 s (a loaded machine) for the condition.
bool eventually(const auto& condition) {
    const auto deadline = Clock::now() + 10s;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

const LobbyKey kLobby{"keepfall", "1"};

// The server log's lines while it lives, read safely while directory threads write.
class ThreadedLogCapture {
public:
    ThreadedLogCapture()
        : sinks_(serverLog().sinks()), level_(serverLog().level()),
          sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512)) {
        serverLog().sinks() = {sink_};
        serverLog().set_level(spdlog::level::info);
    }
    ~ThreadedLogCapture() {
        serverLog().sinks() = sinks_;
        serverLog().set_level(level_);
    }
    std::string text() const {
        std::string all;
        for (const std::string& line : sink_->last_formatted()) all += line;
        return all;
    }

private:
    std::vector<spdlog::sink_ptr> sinks_;
    spdlog::level::level_enum level_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

class FleetDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(redis_.port(), 0) << redis_.why(); }

    // A raw write to the directory, as a faulty or hostile server would make.
    void writeRaw(const std::string& key, const std::string& value) {
        redisContext* c = redisConnect("127.0.0.1", redis_.port());
        ASSERT_TRUE(c && !c->err);
        freeReplyObject(redisCommand(c, "SET %s %b PX 100000", key.c_str(), value.data(), value.size()));
        freeReplyObject(redisCommand(c, "SADD keepfall:fleet:servers %s", key.substr(key.rfind("server:") + 7).c_str()));
        redisFree(c);
    }

    keepfall::test::RedisProcess redis_;
};

TEST_F(FleetDirectoryTest, EachServerSeesTheOthersOffersAndAStoppedOneDropsOutWithinItsExpiry) {
    Offer a, b;
    FleetDirectory first(settingsFor(redis_), [&] { return a.get(); });
    FleetDirectory second(settingsFor(redis_), [&] { return b.get(); });
    first.start({"127.0.0.1", 40001});
    second.start({"127.0.0.1", 40002});
    ASSERT_TRUE(eventually([&] { return first.otherServers() == 1 && second.otherServers() == 1; }));
    EXPECT_TRUE(first.reachable());
    EXPECT_FALSE(first.withOpenRoom(kLobby));

    FleetRecord waiting;
    waiting.openLobbies = {kLobby};
    waiting.privateCodes = {"ABC234"};
    a.set(waiting);
    ASSERT_TRUE(eventually([&] { return second.withOpenRoom(kLobby).has_value(); }));
    EXPECT_EQ(*second.withOpenRoom(kLobby), (ServerAddress{"127.0.0.1", 40001}));
    EXPECT_EQ(*second.withPrivateRoom("ABC234"), (ServerAddress{"127.0.0.1", 40001}));
    EXPECT_EQ(second.serversWithWaitingRooms(), 1u);
    EXPECT_FALSE(second.withOpenRoom({"keepfall", "2"}));
    EXPECT_FALSE(second.withPrivateRoom("ZZZ234"));
    EXPECT_FALSE(first.withOpenRoom(kLobby)) << "a server never sends players to itself";

    // A draining server is sent nobody.
    waiting.draining = true;
    a.set(waiting);
    ASSERT_TRUE(eventually([&] { return !second.withOpenRoom(kLobby); }));
    EXPECT_EQ(second.serversWithWaitingRooms(), 0u);

    // Stopped cleanly, it leaves at once; the set of servers forgets it too.
    first.stop();
    ASSERT_TRUE(eventually([&] { return second.otherServers() == 0; }));
}

TEST_F(FleetDirectoryTest, AServerThatDiesWithoutAWordDropsOutWithinItsExpiry) {
    Offer a, b;
    FleetRecord waiting;
    waiting.openLobbies = {kLobby};
    a.set(waiting);
    FleetDirectory second(settingsFor(redis_), [&] { return b.get(); });
    second.start({"127.0.0.1", 40002});
    // A dead server's last record, as its heartbeat left it: the expiry alone removes it.
    {
        redisContext* c = redisConnect("127.0.0.1", redis_.port());
        ASSERT_TRUE(c && !c->err);
        FleetRecord last = waiting;
        last.address = {"127.0.0.1", 40001};
        const std::string text = encodeFleetRecord(last);
        freeReplyObject(redisCommand(c, "SET keepfall:fleet:server:127.0.0.1:40001 %b PX 400", text.data(), text.size()));
        freeReplyObject(redisCommand(c, "SADD keepfall:fleet:servers 127.0.0.1:40001"));
        redisFree(c);
    }
    const auto written = Clock::now();
    ASSERT_TRUE(eventually([&] { return second.withOpenRoom(kLobby).has_value(); }));
    ASSERT_TRUE(eventually([&] { return !second.withOpenRoom(kLobby); }));
    EXPECT_GE(Clock::now() - written, 350ms) << "gone only once its record expired";
    EXPECT_EQ(second.otherServers(), 0u);
}

TEST_F(FleetDirectoryTest, RecordsOutOfShapeOrUnderAnotherServersNameAreRefused) {
    Offer b;
    ThreadedLogCapture log;
    FleetDirectory second(settingsFor(redis_), [&] { return b.get(); });
    writeRaw("keepfall:fleet:server:127.0.0.1:40005", "{\"host\":\"127.0.0.1\",\"port\":\"x\"}");
    FleetRecord impostor;
    impostor.address = {"127.0.0.1", 40007};
    impostor.openLobbies = {kLobby};
    writeRaw("keepfall:fleet:server:127.0.0.1:40006", encodeFleetRecord(impostor));
    second.start({"127.0.0.1", 40002});
    ASSERT_TRUE(eventually([&] { return second.recordsRefused() >= 2; }));
    EXPECT_EQ(second.otherServers(), 0u);
    EXPECT_FALSE(second.withOpenRoom(kLobby));
    second.stop();
    EXPECT_NE(log.text().find("port of the wrong type"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("it names another server"), std::string::npos) << log.text();
}

TEST_F(FleetDirectoryTest, ADirectoryFrozenOrGoneLeavesTheServerAloneAndAnsweringAtOnce) {
    Offer a, b;
    FleetRecord waiting;
    waiting.openLobbies = {kLobby};
    a.set(waiting);
    ThreadedLogCapture log;
    FleetDirectory first(settingsFor(redis_), [&] { return a.get(); });
    FleetDirectory second(settingsFor(redis_), [&] { return b.get(); });
    first.start({"127.0.0.1", 40001});
    second.start({"127.0.0.1", 40002});
    ASSERT_TRUE(eventually([&] { return second.withOpenRoom(kLobby).has_value(); }));

    redis_.freeze();
    ASSERT_TRUE(eventually([&] { return !second.reachable(); }));
    // What the room thread asks is answered from memory, however long Redis hangs.
    const auto asked = Clock::now();
    for (int i = 0; i < 1000; ++i) second.withOpenRoom(kLobby);
    EXPECT_LT(Clock::now() - asked, 1s);
    EXPECT_FALSE(second.withOpenRoom(kLobby)) << "alone, it sends nobody anywhere";
    EXPECT_NE(log.text().find("this server runs its own rooms alone"), std::string::npos) << log.text();

    redis_.thaw();
    ASSERT_TRUE(eventually([&] { return second.reachable() && second.withOpenRoom(kLobby).has_value(); }));
    EXPECT_NE(log.text().find("in the fleet through"), std::string::npos) << log.text();

    redis_.kill();
    ASSERT_TRUE(eventually([&] { return !first.reachable() && !second.reachable(); }));
    // Stopping while the directory is gone does not wait for it.
    const auto stopping = Clock::now();
    first.stop();
    second.stop();
    EXPECT_LT(Clock::now() - stopping, 2s);
}

}  // namespace
}  // namespace kf::server
