/*
 * Reads the stored level on creation, then sets all ten unit objects from that level's group.
 */
#include "campaign/UnitManager.h"

#include "campaign/LevelLook.h"
#include "platform/core/Object.h"
#include "platform/core/Shown.h"

namespace keepfall {

namespace {
// The arrays pair up by position: shown[0] decides for objects[0], so callers must list the
// objects in the order 1 to 5.
void showAll(const std::array<const kf::ObjectRef*, LevelLook::kUnitObjects>& objects,
             const std::array<bool, LevelLook::kUnitObjects>& shown) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        kf::setShown(*objects[i], shown[i]);
}
}  // namespace

void UnitManager::awake() {
    readLevel();
    showGroup(LevelLook::unitGroup(nextLevell));
}

void UnitManager::showGroup(int group) {
    const LevelLook::UnitGroup objects = LevelLook::unitGroupObjects(group);
    showAll({&EnemyUnit1, &EnemyUnit2, &EnemyUnit3, &EnemyUnit4, &EnemyUnit5}, objects.enemy);
    showAll({&PlayerUnit1, &PlayerUnit2, &PlayerUnit3, &PlayerUnit4, &PlayerUnit5}, objects.player);
}

}  // namespace keepfall
