// A player's game process killed outright mid-battle and started again with the
// same store, through a real keepfall-server: the bot is back in its battle by
// itself and both bots report the same result. A killed client comes back as
// the client; a killed master finds the other carrying the battle on as its
// master and comes back as the client.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/bot/BotProcess.h"
#include "tests/duel/support/SameDuelSeen.h"
#include "tests/support/ServerProcess.h"

namespace keepfall::test {
namespace {

using Clock = BotProcess::Clock;
using std::chrono::seconds;

constexpr auto kPhaseWait = seconds(60);  // any phase comes well within this
constexpr auto kDuelWait = seconds(120);  // a whole duel at eight times the clock takes well under one minute

enum class Killed { Client, Master };

void killedAndStartedAgain(Killed killed, const std::vector<std::string>& extra) {
    keepfall::test::ServerProcess server;
    ASSERT_NE(server.port(), 0) << server.output();
    const auto dir = std::filesystem::temp_directory_path() / ("keepfall-rejoin-" + std::to_string(server.port()));
    const auto bot = [&](const std::string& name, std::uint64_t seed) {
        return std::make_unique<BotProcess>(BotProcess::Options{name, seed, server.port(), dir / name, extra});
    };
    auto ann = bot("Ann", 5);
    ASSERT_TRUE(ann->waitForItsRoom(Clock::now() + kPhaseWait)) << ann->output();
    auto bob = bot("Bob", 7924);
    ASSERT_TRUE(bob->waitForLineEnding("duel bot: battle", Clock::now() + kPhaseWait)) << bob->output();
    ASSERT_TRUE(ann->waitForLineEnding("duel bot: battle", Clock::now() + kPhaseWait)) << ann->output();
    std::this_thread::sleep_for(seconds(1));  // eight seconds of battle
    ASSERT_FALSE(bob->sawLineEnding("duel bot: result")) << bob->output();
    std::unique_ptr<BotProcess>& victim = killed == Killed::Client ? bob : ann;
    const std::string name = killed == Killed::Client ? "Bob" : "Ann";
    const std::uint64_t seed = killed == Killed::Client ? 7924 : 5;
    victim->kill();
    victim.reset();

    const auto restarted = Clock::now();
    victim = bot(name, seed);
    const auto back = victim->waitForLineEnding("duel bot: battle", Clock::now() + kPhaseWait);
    ASSERT_TRUE(back) << victim->output() << server.output();
    std::printf("back in the battle %.2f s after the game started again\n",
                std::chrono::duration<double>(*back - restarted).count());

    const auto annExit = ann->waitForExit(Clock::now() + kDuelWait);
    const auto bobExit = bob->waitForExit(Clock::now() + kDuelWait);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(annExit, 0) << ann->output();
    ASSERT_EQ(bobExit, 0) << bob->output();
    // The roles at the end: the one left carried the battle on as master when the master went.
    const nlohmann::json master = killed == Killed::Client ? ann->report() : bob->report();
    const nlohmann::json client = killed == Killed::Client ? bob->report() : ann->report();
    EXPECT_EQ(master["role"], "master");
    EXPECT_EQ(client["role"], "client");
    ASSERT_TRUE(master["result"] == "victory" || master["result"] == "defeat") << master;
    keepfall::duel::test::expectSameDuelSeen(master, client);
}

TEST(BotRejoin, AClientKilledMidBattleAndStartedAgainWithItsStoreIsBackInItsBattleAndBothReportOneResult) {
    killedAndStartedAgain(Killed::Client, {});
}

TEST(BotRejoin, AMasterKilledMidBattleAndStartedAgainWithItsStoreIsBackInItsBattleAsTheClientAndBothReportOneResult) {
    killedAndStartedAgain(Killed::Master, {});
}

// Both players far from the server: 100 ms round trip, 20 ms jitter, 2 % of datagrams lost each way.
TEST(BotRejoin, BehindABadNetworkTooTheClientIsBackInItsBattleAndBothReportOneResult) {
    killedAndStartedAgain(Killed::Client, {"--net-faults", "100,20,2"});
}

TEST(BotRejoin, BehindABadNetworkTooTheMasterIsBackInItsBattleAsTheClientAndBothReportOneResult) {
    killedAndStartedAgain(Killed::Master, {"--net-faults", "100,20,2"});
}

}  // namespace
}  // namespace keepfall::test
