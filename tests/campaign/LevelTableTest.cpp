// The 75-level table, the stored level and the group sizes that follow from it.
#include <gtest/gtest.h>

#include "campaign/GetCurrentLevelFromPrefs.h"
#include "campaign/LevelTable.h"
#include "platform/store/MemoryStore.h"

namespace keepfall {
namespace {

// Holds the level table against a second copy written out by hand, then checks how the current
// level is read from the store. Each PrintedRow gives what LevelTable::row and
// LevelTable::enemiesPerGroup must return for its level, and the first test looks every one of
// them up by level number. The other two tests cover levels with no row and stored text that is
// absent, empty or not a number. No state passes between the tests, so a change to the table has
// to be made here as well.
struct PrintedRow {
    int level, startEnemyCount;
    float spawnWait;
    int waveWait, extraEnemiesPerWave, enemiesPerGroup;
};

// The level table as designed, one line per level.
constexpr PrintedRow kPrinted[] = {
    {1, 4, 10.0f, 6, 1, 6},
    {2, 5, 9.5f, 6, 1, 6},
    {3, 6, 9.2f, 6, 1, 6},
    {4, 7, 9.0f, 6, 1, 6},
    {5, 8, 8.7f, 5, 1, 7},
    {6, 9, 8.5f, 5, 1, 7},
    {7, 10, 8.0f, 4, 2, 7},
    {8, 10, 7.8f, 4, 2, 7},
    {9, 10, 7.6f, 4, 2, 7},
    {10, 10, 7.4f, 4, 2, 8},
    {11, 11, 7.2f, 3, 2, 8},
    {12, 12, 7.0f, 3, 2, 8},
    {13, 13, 6.85f, 3, 2, 8},
    {14, 14, 6.7f, 3, 2, 8},
    {15, 15, 6.0f, 3, 2, 9},
    {16, 16, 6.0f, 3, 2, 9},
    {17, 17, 6.0f, 3, 2, 9},
    {18, 18, 6.0f, 2, 2, 9},
    {19, 19, 5.9f, 2, 2, 9},
    {20, 20, 5.8f, 2, 2, 9},
    {21, 21, 5.7f, 2, 2, 9},
    {22, 22, 5.6f, 2, 2, 9},
    {23, 23, 5.4f, 2, 2, 9},
    {24, 24, 5.2f, 1, 2, 9},
    {25, 25, 5.0f, 1, 2, 10},
    {26, 16, 4.4f, 3, 2, 10},
    {27, 17, 4.0f, 3, 2, 10},
    {28, 17, 3.9f, 2, 2, 10},
    {29, 17, 3.8f, 2, 2, 10},
    {30, 18, 3.7f, 2, 2, 10},
    {31, 18, 3.6f, 2, 2, 10},
    {32, 19, 3.5f, 2, 2, 10},
    {33, 23, 3.4f, 2, 2, 10},
    {34, 24, 3.3f, 1, 2, 10},
    {35, 25, 3.2f, 1, 2, 11},
    {36, 16, 3.1f, 3, 2, 11},
    {37, 17, 3.05f, 3, 2, 11},
    {38, 18, 3.0f, 2, 2, 11},
    {39, 19, 2.9f, 2, 2, 11},
    {40, 20, 2.85f, 2, 2, 11},
    {41, 21, 2.8f, 2, 2, 11},
    {42, 22, 2.7f, 2, 2, 11},
    {43, 23, 2.65f, 2, 2, 11},
    {44, 24, 2.6f, 1, 2, 11},
    {45, 25, 2.5f, 1, 2, 12},
    {46, 16, 2.45f, 3, 2, 12},
    {47, 17, 2.4f, 3, 2, 12},
    {48, 18, 2.35f, 2, 2, 12},
    {49, 19, 2.3f, 2, 2, 12},
    {50, 20, 2.25f, 2, 2, 12},
    {51, 21, 2.2f, 2, 2, 12},
    {52, 22, 2.15f, 2, 2, 12},
    {53, 23, 2.1f, 2, 2, 12},
    {54, 24, 2.05f, 1, 2, 12},
    {55, 25, 2.0f, 1, 2, 13},
    {56, 16, 1.95f, 3, 2, 13},
    {57, 17, 1.9f, 3, 2, 13},
    {58, 18, 1.85f, 2, 2, 13},
    {59, 19, 1.8f, 2, 2, 13},
    {60, 20, 1.75f, 2, 2, 13},
    {61, 21, 1.7f, 2, 2, 13},
    {62, 22, 1.65f, 2, 2, 13},
    {63, 23, 1.6f, 2, 2, 13},
    {64, 24, 1.55f, 1, 2, 13},
    {65, 25, 1.5f, 1, 2, 13},
    {66, 16, 1.45f, 3, 2, 13},
    {67, 17, 1.4f, 3, 2, 13},
    {68, 18, 1.35f, 2, 2, 13},
    {69, 19, 1.3f, 2, 2, 13},
    {70, 20, 1.25f, 2, 2, 13},
    {71, 21, 1.2f, 2, 2, 13},
    {72, 22, 1.15f, 2, 2, 13},
    {73, 23, 1.1f, 2, 2, 13},
    {74, 24, 1.05f, 1, 2, 13},
    {75, 25, 1.0f, 1, 2, 13},
};

TEST(LevelTable, EveryRowAsDesigned) {
    // The loop visits just the levels printed here, so without this check a level added to the
    // table would pass unseen.
    ASSERT_EQ(std::size(kPrinted), std::size_t(LevelTable::kLevels));
    for (const PrintedRow& p : kPrinted) {
        SCOPED_TRACE(p.level);
        const LevelRow* row = LevelTable::row(p.level);
        // An assertion that stops the test, because the lines below read through the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->startEnemyCount, p.startEnemyCount);
        EXPECT_EQ(row->spawnWait, p.spawnWait);  // the same single-precision value
        EXPECT_EQ(row->waveWait, p.waveWait);
        EXPECT_EQ(row->extraEnemiesPerWave, p.extraEnemiesPerWave);
        // The group size is asked for by level and is not read from the row. It grows in steps: 6
        // up to level 4, 7 from 5, 8 from 10, 9 from 15, then one more at 25, 35, 45 and 55, and
        // stays at 13 to the end.
        EXPECT_EQ(LevelTable::enemiesPerGroup(p.level), p.enemiesPerGroup);
    }
}

TEST(LevelTable, LevelsOutsideTheCampaignHaveNoRow) {
    // 0 and 76 are the nearest neighbours of the valid range 1 to 75. Callers get a null pointer
    // for them, not the first or last row.
    for (int level : {-1, 0, 76, 1000}) EXPECT_EQ(LevelTable::row(level), nullptr) << level;
}

TEST(GetCurrentLevelFromPrefs, ReadsTheStoredTextWithEmptyAsLevelOne) {
    struct Case {
        const char* stored;
        bool write;
        int level;
        const char* text;
    };
    // The first two cases differ in whether the key exists: absent and stored empty both read as
    // level 1. Text that is no number gives level 0 but is still shown as it stands, and level 0
    // has no row in the table.
    const Case cases[] = {{"", false, 1, "1"}, {"", true, 1, "1"}, {"12", true, 12, "12"}, {"75", true, 75, "75"},
                          {"abc", true, 0, "abc"}};
    for (const Case& c : cases) {
        // A new store for each case, so the one that writes nothing really finds no key.
        kf::MemoryStore store;
        if (c.write) store.setString("CurrentLevel", c.stored);
        EXPECT_EQ(GetCurrentLevelFromPrefs::level(store), c.level) << c.stored;
        EXPECT_EQ(GetCurrentLevelFromPrefs::levelText(store), c.text) << c.stored;
    }
}

}  // namespace
}  // namespace keepfall
