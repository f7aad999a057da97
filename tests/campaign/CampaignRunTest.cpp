// The campaign played end to end through level select, the shop, the battle
// and the end panel, as the headless campaign run does it.
#include <vector>

#include "campaign/CampaignRun.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

class CampaignRunTest : public BattleFixture {
protected:
    // Battles are given up after a few seconds: the run's path matters here, not who wins.
    std::vector<nlohmann::json> play(int first, int last, int attempts, nlohmann::json* summary = nullptr) {
        std::vector<nlohmann::json> lines;
        CampaignRun run(*engine, input, {first, last, 6.0, 5, kStep, attempts});
        nlohmann::json s = run.play([&](const nlohmann::json& line) { lines.push_back(line); });
        if (summary) *summary = s;
        return lines;
    }
};

TEST_F(CampaignRunTest, PlaysOpenLevelsInOrderAgainWhenLostAndStopsAtTheFirstLockedOne) {
    store->setInt("SavedLevel1", 1);  // level 2 is open, level 3 waits for it
    store->setInt("gems", 45);
    nlohmann::json summary;
    const auto lines = play(1, 5, 2, &summary);
    ASSERT_EQ(lines.size(), 5u);
    const int levels[] = {1, 1, 2, 2, 3};
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["level"], levels[i]) << i;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i]["result"], "running") << i;
        EXPECT_EQ(lines[i]["attempt"], int(i % 2) + 1) << i;
    }
    // The cheapest locked types go first: 45 gems buy the spearman (20), then nothing
    // the remaining 25 cover until the axeman's 30 is reached.
    EXPECT_EQ(lines[0]["unitsBought"], nlohmann::json::array({"spearman"}));
    EXPECT_EQ(lines[1]["unitsBought"], nlohmann::json::array());
    EXPECT_EQ(lines[4]["result"], "locked");
    EXPECT_EQ(store->getString("CurrentLevel"), "2");  // stored by the last tap that started a battle
    EXPECT_EQ(summary["summary"]["levelsPlayed"], 2);
    EXPECT_EQ(summary["summary"]["levelsWon"], 0);
    EXPECT_EQ(summary["summary"]["battles"], 4);
    EXPECT_EQ(summary["summary"]["gems"], store->getInt("gems"));
    EXPECT_EQ(engine->activeSceneName(), "levelselect");
}

TEST_F(CampaignRunTest, AGivenUpBattleIsSurrenderedAndPaysTheDefeatAward) {
    const auto lines = play(1, 1, 1);
    ASSERT_EQ(lines.size(), 1u);
    // About six seconds fought at 0.1 gems a second: a truncated award of 0.
    EXPECT_EQ(lines[0]["gems"], 0);
    EXPECT_GE(lines[0]["time"].get<double>(), 6.0);
    EXPECT_EQ(store->getInt("SavedLevel1"), 0);
}

TEST_F(CampaignRunTest, ALevelOnTheThirdPageIsReachedThroughItsPageButton) {
    store->setInt("SavedLevel60", 1);
    const auto lines = play(61, 61, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["result"], "running");
    EXPECT_EQ(store->getInt("CurrentLevell"), 61);
}

}  // namespace
}  // namespace keepfall::test
