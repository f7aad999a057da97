// A whole duel between two built-in players over the in-process room server,
// from the waiting room to both result panels.
#include <string>

#include <gtest/gtest.h>

#include "content/GameEngine.h"
#include "content/duel/DuelLobbyScene.h"
#include "duel/DuelQueries.h"
#include "duel/DuelRematch.h"
#include "duel/GameUI.h"
#include "duel/LocalDuel.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "tests/duel/support/SameDuelSeen.h"
#include "tests/duel/support/TrueResultLines.h"

namespace keepfall::duel::test {
namespace {

nlohmann::json playDuel(std::uint64_t seed, DuelLevel masterLevel = DuelLevel::Normal,
                        DuelLevel clientLevel = DuelLevel::Normal) {
    LocalDuelOptions options{seed, 1.0 / 60.0, 1200.0, kDuelLobbyScene};
    options.masterLevel = masterLevel;
    options.clientLevel = clientLevel;
    LocalDuel duel(makeDuelPlayerEngine, std::move(options));
    return duel.play();
}

TEST(LocalDuel, PlaysToOneResultSeenAlikeByBothAndTheSameSeedPlaysItAgain) {
    const nlohmann::json first = playDuel(3);
    ASSERT_EQ(first.size(), 2u);
    const nlohmann::json& master = first[0];
    const nlohmann::json& client = first[1];
    EXPECT_EQ(master["role"], "master");
    EXPECT_EQ(client["role"], "client");
    ASSERT_NE(master["result"], "running");
    expectSameDuelSeen(master, client);
    EXPECT_GT(master["unitsDeployed"].get<int>(), 0);
    EXPECT_GT(client["unitsDeployed"].get<int>(), 0);
    // The master streams the battle; the client mostly asks.
    EXPECT_GT(master["bytesSent"].get<std::uint64_t>(), client["bytesSent"].get<std::uint64_t>());
    EXPECT_GT(client["bytesReceived"].get<std::uint64_t>(), 0u);

    EXPECT_EQ(playDuel(3), first);
}

// One side at its result: its line and duel query the frame the result came,
// the strength texts the battle showed then (on the master its exact figures),
// and its query once the room and every castle have gone.
struct SeenAtTheEnd {
    nlohmann::json line, atResult, afterLeaving;
    float ownShown = -1.0f, opponentShown = -1.0f;
};

void noteResult(LocalDuel& duel, LocalDuel::Side& side, SeenAtTheEnd& seen) {
    if (!seen.line.is_null() || !resultOnScreen(*side.engine)) return;
    seen.line = duel.report(side);
    seen.atResult = duelState(*side.engine);
    const GameUI& ui = *side.engine->scene().findObjectOfType<GameUI>();
    seen.ownShown = std::stof(ui.leftCastleStrengthText->text);
    seen.opponentShown = std::stof(ui.rightCastleStrengthText->text);
}

TEST(LocalDuel, EveryFieldOfBothLinesAndQueriesIsTrueAtTheResultAndStaysSoOnceTheRoomHasGone) {
    for (const std::uint64_t seed : {5u, 6u}) {  // the master wins the first, the client the second
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        LocalDuel duel(makeDuelPlayerEngine, {seed, 1.0 / 60.0, 1200.0, kDuelLobbyScene});
        ASSERT_TRUE(duel.meet());
        SeenAtTheEnd master, client;
        for (int frame = 0; frame < 20 * 60 * 60 && (master.line.is_null() || client.line.is_null()); ++frame) {
            duel.frame();
            noteResult(duel, duel.master(), master);
            noteResult(duel, duel.client(), client);
        }
        ASSERT_FALSE(master.line.is_null() || client.line.is_null());
        for (int frame = 0; frame < int((2.0f + DuelRematch::kWindowSeconds) * 60); ++frame) duel.frame();
        master.afterLeaving = duelState(*duel.master().engine);
        client.afterLeaving = duelState(*duel.client().engine);

        expectTrueResultLines(master.line, client.line);
        EXPECT_NE(master.line["result"], client.line["result"]) << "the seeds' winners";
        // The master's figures are the ones its battle showed in the frame it ended.
        EXPECT_EQ(int(master.line["ownStrength"].get<float>()), master.ownShown);
        EXPECT_EQ(int(master.line["opponentStrength"].get<float>()), master.opponentShown);
        for (const SeenAtTheEnd* side : {&master, &client}) {
            const bool isMaster = side == &master;
            const nlohmann::json& line = side->line;
            SCOPED_TRACE(isMaster ? "master" : "client");
            for (const nlohmann::json* query : {&side->atResult, &side->afterLeaving}) {
                SCOPED_TRACE(query == &side->atResult ? "at the result" : "after leaving");
                const nlohmann::json& q = *query;
                EXPECT_EQ(q["phase"], "result");
                EXPECT_EQ(q["role"], line["role"]);
                EXPECT_EQ(q["battleEnded"], true);
                EXPECT_EQ(q["ownStrength"], line["ownStrength"]);
                EXPECT_EQ(q["opponentStrength"], line["opponentStrength"]);
                EXPECT_EQ(q["battleDuration"], line["duration"]);
                EXPECT_EQ(q[isMaster ? "masterKills" : "clientKills"], line["ownKills"]);
                EXPECT_EQ(q[isMaster ? "clientKills" : "masterKills"], line["opponentKills"]);
                // The panel the player reads says the same.
                EXPECT_EQ(q["result"]["shown"], true);
                EXPECT_EQ(q["result"]["title"], line["result"] == "victory" ? "VICTORY" : "DEFEAT");
                EXPECT_EQ(q["result"]["duration"], line["durationText"]);
                EXPECT_EQ(q["result"]["killedEnemies"], std::to_string(line["ownKills"].get<int>()));
                EXPECT_EQ(q["result"]["killedAllies"], std::to_string(line["opponentKills"].get<int>()));
            }
            EXPECT_EQ(side->afterLeaving["inRoom"], false);
        }
    }
}

// Every level, on either side, plays through the menu-less duel to a result
// by its own clicks; a level plays a duel of its own, not normal's.
TEST(LocalDuel, EachLevelPlaysToAResult) {
    const nlohmann::json normal = playDuel(5);
    struct Case {
        DuelLevel master, client;
    };
    for (const Case c : {Case{DuelLevel::Beginner, DuelLevel::Easy}, Case{DuelLevel::Hard, DuelLevel::Normal}}) {
        SCOPED_TRACE(std::string(duelLevelName(c.master)) + " against " + duelLevelName(c.client));
        const nlohmann::json lines = playDuel(5, c.master, c.client);
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_NE(lines[0]["result"], "running");
        expectSameDuelSeen(lines[0], lines[1]);
        EXPECT_GT(lines[0]["unitsDeployed"].get<int>(), 0);
        EXPECT_GT(lines[1]["unitsDeployed"].get<int>(), 0);
        EXPECT_NE(lines, normal);
    }
}

}  // namespace
}  // namespace keepfall::duel::test
