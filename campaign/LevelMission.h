#pragma once
#include <vector>

#include "campaign/PerLevelComponent.h"
#include "platform/core/ObjectRef.h"

namespace kf::ui {
class Text;
}

namespace keepfall {

// One level's goals, as the battle manager holds them.
struct MissionGoal {
    bool destroyCastle = true;
    int killEnemies = 0;   // 0 or less: no kill goal
    int timeSeconds = 0;   // 0 or less: no time goal
};

// Gives the battle the stored level's goals: when created it sets the battle
// manager's mission from `missions` (level 1 first); when the scene starts it
// writes the mission text on the start panel. A level without an entry keeps
// the scene's mission.
class LevelMission : public kf::ComponentOf<LevelMission, PerLevelComponent> {
public:
    std::vector<MissionGoal> missions;
    kf::Ref<kf::ui::Text> goalLabel;  // the start panel's mission line

    void awake() override;
    void start() override;
};

}  // namespace keepfall
