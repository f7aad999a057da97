#include "bench/battle/BattleSetup.h"

#include "battle/Character.h"
#include "battle/Manager.h"
#include "content/GameEngine.h"
#include "platform/store/MemoryStore.h"

namespace keepfall::bench {

namespace {

// The battle scene started with no spawner, its crowd and physics shared by `threads`.
std::unique_ptr<kf::Engine> emptyBattle(int threads) {
    keepfall::GameOptions options;
    options.store = std::make_shared<kf::MemoryStore>();
    options.threads = threads;
    auto engine = keepfall::makeGameEngine(std::move(options));
    engine->loadSceneNow("scene1");
    engine->frame(kStep);
    engine->scene().find("Manager")->get<keepfall::Manager>()->startGame();
    // Gone rather than idle: its waves are a routine already started.
    if (kf::Object* spawner = engine->scene().find("Enemy spawner")) engine->scene().destroy(*spawner);
    return engine;
}

}  // namespace

std::unique_ptr<kf::Engine> battle(int units, int threads) {
    auto engine = emptyBattle(threads);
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

std::unique_ptr<kf::Engine> engagedBattle(int units, int threads) {
    auto engine = emptyBattle(threads);
    const kf::Prefab* sides[] = {engine->templates().find("swordsman"), engine->templates().find("enemy2")};
    const int rows = 40, columns = (units + rows - 1) / rows;
    constexpr float kSquare = 1.1f;
    for (int i = 0; i < units; ++i) {
        const int row = i % rows, column = i / rows;
        const glm::vec3 at{(float(column) - float(columns - 1) / 2.0f) * kSquare, 0.0f,
                           (float(row) - float(rows - 1) / 2.0f) * kSquare};
        kf::Object& unit = engine->scene().instantiate(*sides[(row + column) % 2], at, glm::quat(1, 0, 0, 0));
        unit.get<keepfall::Character>()->lives = 1e6f;
    }
    for (int i = 0; i < 30; ++i) engine->frame(kStep);  // everyone started and striking
    return engine;
}

}  // namespace keepfall::bench
