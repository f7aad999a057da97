/*
 * Registers the campaign battle scene together with the function that builds it. The templates for
 * effects, units, enemies and the unit button are made once at registration and shared by every
 * later build through the captured pointer. A build creates the battlefield, the manager object
 * with its components, the interface, the spawner and the remaining parts, handing the templates
 * to the forces and the spawner on the way.
 */
#include "content/battle/BattleScene.h"

#include <memory>
#include <vector>

#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "campaign/EnemySpawner.h"
#include "content/battle/BattleHud.h"
#include "content/battle/BattleTuning.h"
#include "content/battle/Battlefield.h"
#include "content/battle/EffectTemplates.h"
#include "content/battle/UnitTemplates.h"
#include "content/campaign/CampaignBattleParts.h"
#include "content/frontend/BattleFrontEnd.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"

namespace keepfall {

namespace {
// Holds plain pointers, so the templates must outlast every scene built from them.
struct BattleTemplates {
    BattleEffects effects;
    std::vector<const kf::Prefab*> playerUnits;
    std::vector<const kf::Prefab*> enemies;
    const kf::Prefab* unitButton;
};

// Effects come first because units point to their death effect and arrow, and each side's skeleton
// comes before the units that refer to it. The skeletons themselves get null in both of those
// later places.
BattleTemplates makeTemplates(kf::Engine& engine) {
    const tuning::Battle& b = tuning::battle();
    BattleTemplates t;
    t.effects = makeEffectTemplates(engine);
    const kf::Prefab& playerSkeleton =
        makeUnitTemplate(engine, b.playerSkeleton, true, {t.effects.playerDeath, nullptr, nullptr});
    const kf::Prefab& enemySkeleton =
        makeUnitTemplate(engine, b.enemySkeleton, false, {t.effects.enemyDeath, nullptr, nullptr});
    for (const tuning::UnitValues& unitType : b.playerUnits)
        t.playerUnits.push_back(
            &makeUnitTemplate(engine, unitType, true, {t.effects.playerDeath, &playerSkeleton, t.effects.arrow}));
    for (const tuning::UnitValues& unitType : b.enemies)
        t.enemies.push_back(&makeUnitTemplate(engine, unitType, false, {t.effects.enemyDeath, &enemySkeleton, t.effects.arrow}));
    t.unitButton = &makeUnitButtonTemplate(engine);
    return t;
}

void addForces(kf::Object& managerObject, Manager& manager, CharacterManager& forces, const BattleTemplates& t) {
    const tuning::Battle& b = tuning::battle();
    manager.destroyCastle = true;
    manager.fadespeed = b.fadeSpeed;
    manager.showMinimap = true;
    if (auto* clips = managerObject.engine().service<kf::ClipLibrary>()) manager.menuTapSfx = clips->get("tap");
    // Index i must mean the same unit in both lists; makeTemplates fills its list in tuning order,
    // so template, price and name belong together.
    for (std::size_t i = 0; i < b.playerUnits.size(); ++i)
        forces.troops.push_back({t.playerUnits[i], b.playerUnits[i].price, b.playerUnits[i].name, {}});
    forces.button = t.unitButton;
    forces.newUnitEffect = t.effects.deployEffect;
    forces.bombExplosion = t.effects.explosion;
    forces.bombLoadingSpeed = b.bombLoadingSpeed;
    forces.BombRange = b.bombRange;
    forces.cursorTexture = "cursor";
    forces.cursorTexture1 = "cursor select";
    forces.rectangleStyle = {{0.3f, 1.0f, 0.3f, 0.15f}, {0.3f, 1.0f, 0.3f, 1.0f}, 2.0f, {}};
    forces.mobileDragInput = true;     // with the touch layout a unit can be dragged from its button to the field
}

void addSpawner(kf::Scene& scene, const BattleTemplates& t) {
    auto& spawner = scene.create("Enemy spawner").add<EnemySpawner>();
    const kf::Prefab** slots[] = {&spawner.enemy,  &spawner.enemy2, &spawner.enemy3, &spawner.enemy4, &spawner.enemy5,
                                  &spawner.enemy6, &spawner.enemy7, &spawner.enemy8, &spawner.enemy9};
    // Stops at the shorter of the two: with six enemies, enemy to enemy6 are set and the last
    // three slots stay as they were; a tenth enemy would be ignored.
    for (std::size_t i = 0; i < t.enemies.size() && i < std::size(slots); ++i) *slots[i] = t.enemies[i];
}

void buildBattleScene(kf::Engine& engine, const BattleTemplates& t) {
    buildBattlefield(engine);
    kf::Object& managerObject = engine.scene().create("Manager");
    managerObject.add<kf::AudioSource>();
    Manager& manager = managerObject.add<Manager>();
    CharacterManager& forces = managerObject.add<CharacterManager>();
    addForces(managerObject, manager, forces, t);
    // Found by name, so the battlefield must already be built.
    manager.Minimap = engine.scene().find("Minimap");
    // The interface binds buttons to both components and adds MissionProgress to the manager's
    // object, so they must exist by now.
    buildBattleHud(engine, manager, forces);
    addSpawner(engine.scene(), t);
    buildCampaignBattleParts(engine);
    buildBattleFrontEnd(engine);
}
}  // namespace

void registerBattleScene(kf::Engine& engine) {
    CharacterManager::startGold(engine) = tuning::battle().startGold;
    auto templates = std::make_shared<BattleTemplates>(makeTemplates(engine));
    engine.scenes().add(kBattleScene, [templates](kf::Engine& e) { buildBattleScene(e, *templates); });
}

}  // namespace keepfall
