// A whole battle played by the built-in player through scripted input.
#include "battle/AutoPlayer.h"
#include "battle/BattleQueries.h"
#include "frontend/music/MusicLoop.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/console/Console.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

class Autoplay : public BattleFixture {};

TEST_F(Autoplay, LevelOneIsPlayedToItsEndTheSameWayEachTime) {
    nlohmann::json reports[2];
    for (auto& report : reports) {
        SetUp();
        setLevel(1);
        // Every unit type bought in the shop, as a player who has played a while.
        for (int i = 1; i < 14; ++i) store->setInt("unit" + std::to_string(i), 1);
        load();
        report = runAutoplay(*engine, input, {900.0, 3, kStep});
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(reports[0]["level"], 1);
    EXPECT_NE(reports[0]["result"], "running");
    EXPECT_GT(reports[0]["kills"].get<int>(), 0);
    if (reports[0]["result"] == "victory") {
        EXPECT_EQ(reports[0]["enemyCastle"].get<float>(), 0.0f);
        EXPECT_EQ(store->getInt("SavedLevel1"), 1);
    } else {
        EXPECT_EQ(reports[0]["playerCastle"].get<float>(), 0.0f);
    }
}

// The campaign's promise to a newcomer, played through the console as a script
// would: deploying only the cheapest unit in front of the castle whenever the
// gold allows wins the first level, and the same play loses a late one.
TEST_F(Autoplay, ANewcomerWinsLevelOneAndLosesALateLevel) {
    const struct {
        int level;
        const char* result;
    } cases[] = {{1, "victory"}, {1, "victory"}, {1, "victory"}, {30, "defeat"}};
    int seed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", seed " + std::to_string(++seed));
        SetUp();
        setLevel(c.level);
        kf::Console console(*engine, input, kStep);
        addBattleCommands(console);
        console.execute("load scene1");
        const nlohmann::json report = nlohmann::json::parse(console.execute("autoplay beginner 600 " + std::to_string(seed)));
        EXPECT_EQ(report["result"], c.result) << report.dump();
        EXPECT_EQ(report["strategy"], "beginner");
    }
}

// Where nothing hears or points, the game makes no music and leaves a still
// pointer alone, yet plays the same battle.
TEST_F(Autoplay, AHeadlessEnginePlaysTheSameBattleInSilence) {
    nlohmann::json reports[2];
    for (bool headless : {false, true}) {
        SetUp();
        makeEngine(headless);
        const kf::AudioClipPtr music = engine->service<kf::ClipLibrary>()->find("music");
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->samples.empty(), headless);
        EXPECT_EQ(music->length, kMusicLoopSeconds);
        setLevel(1);
        load();
        reports[headless] = runAutoplay(*engine, input, {120.0, 5, kStep});
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_GT(reports[0]["kills"].get<int>(), 0);
}

}  // namespace
}  // namespace keepfall::test
