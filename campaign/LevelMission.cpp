/*
 * Copies the stored level's goals into the battle manager in awake, then has the manager word them
 * in start, once they are set.
 */
#include "campaign/LevelMission.h"

#include "battle/Manager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace keepfall {

void LevelMission::awake() {
    readLevel();
    Manager* manager = scene().findObjectOfType<Manager>();
    // This also stops level 0, which readLevel gives for text that is not a number.
    if (!manager || nextLevell < 1 || nextLevell > int(missions.size())) return;
    const MissionGoal& goal = missions[std::size_t(nextLevell - 1)];
    manager->destroyCastle = goal.destroyCastle;
    manager->killEnemies = goal.killEnemies;
    manager->timeSeconds = goal.timeSeconds;
}

void LevelMission::start() {
    const Manager* manager = scene().findObjectOfType<Manager>();
    if (manager && goalLabel) goalLabel->text = manager->missionText();
}

}  // namespace keepfall
