#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Prefab;
}

namespace keepfall {

// Sends the enemy army onto the field in waves for as long as the battle
// scene runs, shaped by the level's row of the level table.
class EnemySpawner : public kf::ComponentOf<EnemySpawner> {
public:
    // Working copy of the level's row; the scene's values stay in force only
    // for a level outside 1 to 75. startEnemyCount grows from wave to wave.
    int startEnemyCount = 4;
    float spawnWait = 10.0f;
    int waveWait = 6;
    int startWait = 1;
    int extraEnemiesPerWave = 1;
    bool randomSpawnPositions = true;

    kf::ObjectRef enemyParent;              // "Enemies", parent of every spawned enemy
    std::vector<kf::ObjectRef> spawnObjects;  // every "Enemy spawn position", in tag order
    int currentSpawnPosition = 0;           // where the next wave group is created
    std::string unlockedLevell;             // the stored level text
    int nextLevell = 0;                     // the level number

    // The nine enemy templates; a wave group copies all it needs.
    const kf::Prefab* enemy = nullptr;
    const kf::Prefab* enemy2 = nullptr;
    const kf::Prefab* enemy3 = nullptr;
    const kf::Prefab* enemy4 = nullptr;
    const kf::Prefab* enemy5 = nullptr;
    const kf::Prefab* enemy6 = nullptr;
    const kf::Prefab* enemy7 = nullptr;
    const kf::Prefab* enemy8 = nullptr;
    const kf::Prefab* enemy9 = nullptr;

    void awake() override;
    void start() override;

    void SetEnemySpawnPropertiesForCurrentLevel();
    // The templates of one wave group at a level, in creation order.
    std::vector<const kf::Prefab*> groupTemplates(int level) const;

private:
    kf::Routine waves();
    bool spawnGroup();
    void pickNextSpawnPosition();
};

}  // namespace keepfall
