#pragma once

namespace keepfall {

// The wave parameters of one campaign level.
struct LevelRow {
    int startEnemyCount;      // spawn steps in the first wave
    float spawnWait;          // seconds after each spawn step
    int waveWait;             // extra seconds after a wave's last step
    int extraEnemiesPerWave;  // steps added to each following wave
};

// The 75 levels of the campaign, fixed in the program: what makes a level
// harder is how its enemy army arrives.
class LevelTable {
public:
    static constexpr int kLevels = 75;
    // The level's row, or nothing for a level outside 1 to 75.
    static const LevelRow* row(int level);
    // Enemies in one wave group at this level: 6 up to level 4, 13 from 55 on.
    static int enemiesPerGroup(int level);
};

}  // namespace keepfall
