#include "content/duel/DuelUnits.h"

#include <string>
#include <vector>

#include "content/battle/BattleTuning.h"
#include "content/battle/EffectTemplates.h"
#include "content/battle/UnitParts.h"
#include "content/duel/DuelSides.h"
#include "duel/Archer.h"
#include "duel/MultiplayerDelete.h"
#include "duel/SideLook.h"
#include "duel/Unit.h"
#include "platform/core/Engine.h"
#include "platform/netscene/NetworkView.h"
#include "platform/render/MeshModel.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace keepfall::duel {

namespace {

// A duel unit type: its template name, the campaign unit whose look, tuning,
// price and button picture it takes, and the type name of its kill notices.
struct DuelType {
    const char* templateName;
    const char* campaignUnit;
    const char* unitType;
};

constexpr DuelType kTypes[] = {
    {"Duel Soldier", "swordsman", "Soldier"},         {"Duel Knight", "knight", "Knight"},
    {"Duel Spearman", "spearman", "Spearman"},        {"Duel Archer", "archer", "Archer"},
    {"Duel Crossbowman", "crossbowman", "Crossbowman"}, {"Duel Tank", "light tank", "Tank"},
    {"Duel Heavy Tank", "heavy tank", "Heavy Tank"},  {"Duel Wizard", "caster", "Wizard"},
};

// A duel unit measures its reach to a castle part from the part's centre,
// where a campaign unit adds the part's own size: half the castle's longest
// front part (a wall 10 long), so that a unit at a wall's end still reaches it.
constexpr float kPartReach = 5.0f;

constexpr const char* kSkeletonType = "Skeleton";

constexpr BurstLook kDeathLook{"death", {0.85f, 0.85f, 0.8f, 1.0f}, 1.2f, 1.5f};
constexpr BurstLook kTankDeathLook{"explosion", {1.0f, 0.55f, 0.1f, 1.0f}, 4.0f, 1.5f};

const tuning::UnitValues& campaignValues(const std::string& name) {
    for (const tuning::UnitValues& s : tuning::battle().playerUnits)
        if (s.name == name) return s;
    return tuning::battle().playerSkeleton;
}

// A burst made on both players by the master, which takes it away after its duration.
const kf::Prefab& networkedBurst(kf::Engine& engine, const std::string& name, const BurstLook& look) {
    bool made = false;
    kf::Prefab& p = makeBurstTemplate(engine, name, look, made);
    if (made) {
        p.root().add<kf::NetworkView>();
        p.root().add<MultiplayerDelete>().lifetime = look.duration;
    }
    return p;
}

// The bar's image fills to the share of health left; its colour is set with
// the unit's side. It lies three levels below its canvas, which faces the camera.
void healthBar(kf::Object& root, const UnitParts& parts) {
    kf::ui::Canvas& canvas = kf::ui::worldCanvas(root, "Health", {parts.healthBarWidth(), 0.3f});
    canvas.object().transform().setLocalPosition({0, parts.healthBarHeight(), 0});
    kf::Object& bar = kf::ui::panel(canvas.object(), "Healthbar", kf::ui::Placement::fill(), {0.1f, 0.1f, 0.1f, 0.8f});
    kf::Object& area = kf::ui::element(bar, "Fill area", kf::ui::Placement::fill());
    kf::ui::Image& fill = kf::ui::image(area, "Health fill", kf::ui::Placement::fill());
    fill.type = kf::ui::Image::Type::Filled;
}

// The pieces that show a unit's side: the disc under it and its cloth (a
// tank's hull); a skeleton keeps its bones and shows the side on its sword.
std::vector<std::string> sidePieces(const std::string& unitType) {
    if (unitType == kSkeletonType) return {"Team mark", "Sword"};
    return {"Team mark", "Torso", "Robe", "Hood", "Hull"};
}

struct Links {
    const kf::Prefab* death;
    const kf::Prefab* arrow;
};

const kf::Prefab& unitTemplate(kf::Engine& engine, const std::string& name, const tuning::UnitValues& s,
                               const std::string& unitType, const Links& links) {
    kf::Prefab& prefab = engine.templates().add(name);
    kf::Object& root = prefab.root();
    if (!root.components().empty()) return prefab;  // registered before
    const UnitParts parts(s);

    auto& unit = root.add<Unit>();
    unit.health = s.lives;
    unit.damage = s.damage;
    unit.minAttackDistance = s.reach;
    unit.castleStoppingDistance = s.castleReach + kPartReach;
    unit.dieEffect = links.death;
    unit.masterClientColor = UnitParts::kEnemyHealth;
    unit.clientColor = UnitParts::kPlayerHealth;
    unit.clientCastle = sides::kClientCastle;
    unit.masterClientCastle = sides::kMasterCastle;
    unit.clientUnit = sides::kClientUnit;
    unit.masterClientUnit = sides::kMasterUnit;
    unit.unitType = unitType;
    unit.wizard = s.caster;
    unit.skeletonCount = s.skeletons;
    unit.skeletonDelay = s.castWait;
    root.add<kf::NetworkView>();

    parts.addAgent(root);
    parts.addAnimator(root);
    parts.addBody(root);
    // One template serves both sides: the cloth and the disc take the side's colour when the unit knows it.
    parts.addSideMark(parts.addLook(root), glm::vec4(1.0f));
    auto& side = root.add<SideLook>();
    side.pieces = sidePieces(unitType);
    side.masterColour = sides::masterColour();
    side.clientColour = sides::clientColour();
    healthBar(root, parts);
    parts.addSelectionMarker(root);
    root.findChild("selected object")->setActive(false);
    if (parts.shooter()) {
        parts.addShooterParts(root);
        root.add<Archer>().arrow = links.arrow;
    }
    if (s.caster) parts.addRaiseEffect(root);
    if (parts.melee()) parts.addHitSparks(root);
    if (s.risesFromGround) parts.addRising(root, gameClip(engine, "bones rising"));
    return prefab;
}

}  // namespace

DuelUnits registerDuelUnits(kf::Engine& engine) {
    DuelUnits units;
    const kf::Prefab* arrow = makeEffectTemplates(engine).arrow;
    const Links soldierLinks{&networkedBurst(engine, "Duel Death", kDeathLook), arrow};
    const Links tankLinks{&networkedBurst(engine, "Duel Tank Death", kTankDeathLook), arrow};
    units.spawnEffect = &networkedBurst(engine, "Duel Spawn Effect", kDeployLook);
    units.bombExplosion = &networkedBurst(engine, "Duel Bomb Explosion", kExplosionLook);
    units.skeleton = &unitTemplate(engine, "Duel Skeleton", tuning::battle().playerSkeleton, kSkeletonType, soldierLinks);
    for (const DuelType& type : kTypes) {
        const tuning::UnitValues& s = campaignValues(type.campaignUnit);
        const Links& links = UnitParts(s).tank() ? tankLinks : soldierLinks;
        units.troops.push_back({&unitTemplate(engine, type.templateName, s, type.unitType, links), s.price, s.name, {}});
        units.masterPictures.push_back(s.name + " red");
        units.clientPictures.push_back(s.name + " blue");
    }
    return units;
}

}  // namespace keepfall::duel
