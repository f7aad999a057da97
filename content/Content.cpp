/*
 * Hands the engine to each group of scenes in turn. The order of the calls gives the scenes their
 * place in the list, so a call added or moved here shifts the index of the scenes registered after
 * it.
 */
#include "content/Content.h"

#include "content/battle/BattleScene.h"
#include "content/campaign/LevelSelectScene.h"
#include "content/duel/DuelBattleScene.h"
#include "content/duel/DuelLobbyScene.h"
#include "content/duel/DuelMenuScene.h"
#include "content/frontend/MenuScenes.h"
#include "platform/core/Engine.h"

namespace keepfall {

void registerContent(kf::Engine& engine) {
    // One line per scene, in scene-list order.
    registerSplashScene(engine);  // first: scene-list index 0
    registerMenuScenes(engine);
    registerLevelSelectScene(engine);
    registerBattleScene(engine);
    duel::registerDuelBattleScene(engine);
    duel::registerDuelLobbyScene(engine);
    duel::registerDuelMenuScene(engine);
}

}  // namespace keepfall
