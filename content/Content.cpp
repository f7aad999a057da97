#include "content/Content.h"

#include "content/battle/BattleScene.h"
#include "content/campaign/LevelSelectScene.h"
#include "platform/core/Engine.h"

namespace keepfall {

void registerContent(kf::Engine& engine) {
    (void)engine;
    // One line per scene, in scene-list order.
    registerLevelSelectScene(engine);
    registerBattleScene(engine);
}

}  // namespace keepfall
