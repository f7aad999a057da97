// A private room between two bot processes through a keepfall-server: one
// opens it and prints its code first, the other joins by that code, and the
// duel is played to one result, the opener as master.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/bot/BotProcess.h"
#include "tests/duel/support/SameDuelSeen.h"
#include "tests/support/ServerProcess.h"

namespace {

using keepfall::test::BotProcess;

// Each wait takes a fresh deadline from this, so a test that waits three times may run for up to
// three times as long.
constexpr auto kDuelWait = std::chrono::minutes(2);

// The first of the process's lines that parses as JSON.
nlohmann::json firstJsonLine(const std::string& output) {
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        // The last line may lack its newline: then the rest of the output is taken, and the loop
        // ends after it.
        const std::string line = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Exceptions are off, so a malformed line gives a discarded value, and output without such
        // a line gives null. contains() is false for both, which lets the caller fail with the
        // output printed.
        if (!line.empty() && line.front() == '{') return nlohmann::json::parse(line, nullptr, false);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

TEST(BotFriendRoom, ABotOpensARoomAndPrintsItsCodeAndAnotherJoinsByIt) {
    keepfall::test::ServerProcess server;
    ASSERT_NE(server.port(), 0) << server.output();
    const auto dir = std::filesystem::temp_directory_path() / ("keepfall-friends-" + std::to_string(server.port()));
    BotProcess ann({"Ann", 5, server.port(), dir / "ann", {"--create-room"}});
    // The ending is that of a JSON object whose last value is a string, so the line with the code
    // has arrived whole before the output is parsed.
    ASSERT_TRUE(ann.waitForLineEnding("\"}", BotProcess::Clock::now() + kDuelWait)) << ann.output();
    const nlohmann::json opened = firstJsonLine(ann.output());
    ASSERT_TRUE(opened.contains("roomCode")) << ann.output();
    const std::string code = opened["roomCode"];
    ASSERT_EQ(code.size(), 6u);

    BotProcess bob({"Bob", 7924, server.port(), dir / "bob", {"--room", code}});
    const auto annExit = ann.waitForExit(BotProcess::Clock::now() + kDuelWait);
    const auto bobExit = bob.waitForExit(BotProcess::Clock::now() + kDuelWait);
    // Removed before the assertions, because a failing ASSERT returns from the test and would
    // leave the directory behind.
    std::filesystem::remove_all(dir);
    // An empty optional never equals 0, so a bot still running at its deadline fails here too.
    ASSERT_EQ(annExit, 0) << ann.output();
    ASSERT_EQ(bobExit, 0) << bob.output();
    const nlohmann::json master = ann.report();
    const nlohmann::json client = bob.report();
    EXPECT_EQ(master["role"], "master");
    EXPECT_EQ(client["role"], "client");
    ASSERT_TRUE(master["result"] == "victory" || master["result"] == "defeat") << master;
    keepfall::duel::test::expectSameDuelSeen(master, client);
}

TEST(BotFriendRoom, ABotGivenAWrongCodeSaysSoAndEnds) {
    keepfall::test::ServerProcess server;
    ASSERT_NE(server.port(), 0) << server.output();
    const auto dir = std::filesystem::temp_directory_path() / ("keepfall-nofriend-" + std::to_string(server.port()));
    // As long as a real code, six characters, but given out by no room: the server was started for
    // this test and has no other player.
    BotProcess bob({"Bob", 3, server.port(), dir / "bob", {"--room", "ZZZZZZ"}});
    const auto exit = bob.waitForExit(BotProcess::Clock::now() + kDuelWait);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(exit, 1) << bob.output();
    EXPECT_NE(bob.output().find("No room has that code"), std::string::npos) << bob.output();
}

}  // namespace
