/*
 * Sends enemies in endless, growing waves for the stored level. awake() gathers the spawn points
 * and reads the level, start() turns the level into wave settings and launches the waves()
 * routine, and each step of a wave creates one whole group at a single point. The order matters:
 * the settings and the group's make-up both depend on the level read in awake().
 */
#include "campaign/EnemySpawner.h"

#include "campaign/GetCurrentLevelFromPrefs.h"
#include "campaign/LevelTable.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

void EnemySpawner::awake() {
    enemyParent = &scene().create("Enemies");
    spawnObjects.clear();
    for (kf::Object* point : scene().findWithTag("Enemy spawn position")) spawnObjects.push_back(point);
    if (const kf::KeyValueStore* store = engine().service<kf::KeyValueStore>()) {
        unlockedLevell = GetCurrentLevelFromPrefs::levelText(*store);
        nextLevell = GetCurrentLevelFromPrefs::level(*store);
    }
}

void EnemySpawner::start() {
    SetEnemySpawnPropertiesForCurrentLevel();
    // The first group appears at point 0 even with random positions, as a new point is drawn only
    // after a group has spawned.
    currentSpawnPosition = 0;
    startRoutine(waves());
}

void EnemySpawner::SetEnemySpawnPropertiesForCurrentLevel() {
    const LevelRow* row = LevelTable::row(nextLevell);
    // Without a row, the fields keep the values they already had.
    if (!row) return;
    startEnemyCount = row->startEnemyCount;
    spawnWait = row->spawnWait;
    waveWait = row->waveWait;
    startWait = 1;
    extraEnemiesPerWave = row->extraEnemiesPerWave;
    randomSpawnPositions = true;
}

std::vector<const kf::Prefab*> EnemySpawner::groupTemplates(int level) const {
    std::vector<const kf::Prefab*> group{enemy, enemy2, enemy3, enemy4, enemy5, enemy6};
    // The thresholds rise, so each extra enemy joins only after all before it.
    const std::array<std::pair<int, const kf::Prefab*>, 7> extras{
        {{5, enemy7}, {10, enemy8}, {15, enemy9}, {25, enemy6}, {35, enemy4}, {45, enemy3}, {55, enemy2}}};
    // Level 12 passes 5 and 10 and stops at 15, so its group is the basic six plus enemy7 and
    // enemy8.
    for (const auto& [threshold, prefab] : extras) {
        if (level < threshold) break;
        group.push_back(prefab);
    }
    return group;
}

kf::Routine EnemySpawner::waves() {
    co_await kf::seconds(float(startWait));
    for (;;) {
        for (int step = 0; step < startEnemyCount; ++step) {
            if (!spawnGroup()) co_return;  // no spawn point to create the group at
            if (randomSpawnPositions) pickNextSpawnPosition();
            // Also runs after the last group, so waves are spawnWait plus waveWait apart.
            co_await kf::seconds(spawnWait);
        }
        // In fixed order a whole wave shares one point, and the next wave takes the following one,
        // wrapping to 0.
        if (!randomSpawnPositions && !spawnObjects.empty())
            currentSpawnPosition = (currentSpawnPosition + 1) % int(spawnObjects.size());
        // A start of 3 with 2 extra gives waves of 3, 5, 7 groups.
        startEnemyCount += extraEnemiesPerWave;
        co_await kf::seconds(float(waveWait));
    }
}

bool EnemySpawner::spawnGroup() {
    if (currentSpawnPosition < 0 || currentSpawnPosition >= int(spawnObjects.size())) return false;
    kf::Object* point = spawnObjects[std::size_t(currentSpawnPosition)].get();
    // A spawn point that no longer exists also ends the routine for good.
    if (!point) return false;
    const glm::vec3 position = point->transform().position();
    const glm::quat rotation = point->transform().rotation();
    for (const kf::Prefab* prefab : groupTemplates(nextLevell))
        if (prefab) scene().instantiate(*prefab, position, rotation, enemyParent.get());
    return true;
}

void EnemySpawner::pickNextSpawnPosition() {
    // The last point is never drawn: the range ends one before it.
    currentSpawnPosition = engine().random().range(0, int(spawnObjects.size()) - 1);
}

}  // namespace keepfall
