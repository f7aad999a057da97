#include "bench/battle/BattleSetup.h"

#include "battle/Manager.h"
#include "content/GameEngine.h"
#include "platform/store/MemoryStore.h"

namespace keepfall::bench {

std::unique_ptr<kf::Engine> battle(int units, int threads) {
    keepfall::GameOptions options;
    options.store = std::make_shared<kf::MemoryStore>();
    options.threads = threads;
    auto engine = keepfall::makeGameEngine(std::move(options));
    engine->loadSceneNow("scene1");
    engine->frame(kStep);
    engine->scene().find("Manager")->get<keepfall::Manager>()->startGame();
    if (kf::Object* spawner = engine->scene().find("Enemy spawner")) spawner->setActive(false);
    const kf::Prefab* player = engine->templates().find("swordsman");
    const kf::Prefab* enemy = engine->templates().find("enemy2");
    // Up to 25 ranks of 40 in the 50 m between the castles on each side, all on the walkable ground.
    const int perSide = units / 2, rows = 40;
    for (int i = 0; i < perSide; ++i) {
        const float z = float(i % rows) * 1.2f - 24.0f, x = float(i / rows) * 1.5f;
        engine->scene().instantiate(*player, {-8.0f - x, 0, z}, glm::quat(1, 0, 0, 0));
        engine->scene().instantiate(*enemy, {8.0f + x, 0, z}, glm::quat(1, 0, 0, 0));
    }
    for (int i = 0; i < 30; ++i) engine->frame(kStep);  // everyone started and walking
    return engine;
}

}  // namespace keepfall::bench
