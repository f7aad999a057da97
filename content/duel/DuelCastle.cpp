#include "content/duel/DuelCastle.h"

#include <string>
#include <vector>

#include "content/MeshParts.h"
#include "content/battle/BattleTuning.h"
#include "content/battle/Battlefield.h"
#include "content/battle/CastleLook.h"
#include "content/battle/EffectTemplates.h"
#include "content/duel/DuelSides.h"
#include "content/duel/DuelUnits.h"
#include "duel/BattleSummary.h"
#include "duel/BoxSelectUnits.h"
#include "duel/CastleMultiplayer.h"
#include "duel/SideLook.h"
#include "duel/RematchRequest.h"
#include "frontend/behaviours/DeleteParticles.h"
#include "frontend/camera/CamController.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavObstacle.h"
#include "platform/netscene/NetworkView.h"
#include "platform/physics/BoxCollider.h"

namespace keepfall::duel {

namespace {
using Shape = kf::MeshRenderer::Shape;

// One template for both players: the roofs and the banner take the side's
// colour when the castle knows its side (SideLook), as the flags, bars and units do.
constexpr const char* kSidePieceTag = "Castle side colour";

CastleColours duelCastleColours() { return {{0.92f, 0.90f, 0.86f, 1.0f}, glm::vec4(1.0f), kSidePieceTag}; }

const kf::Prefab& spawnCircleTemplate(kf::Engine& engine) {
    kf::Prefab& p = engine.templates().add("Duel Spawn Circle");
    if (!p.root().components().empty()) return p;
    // A ring on the ground where this player deployed, seen by this player only.
    p.root().add<DeleteParticles>().lifetime = 1.0f;
    kf::Object& ring = p.root().createChild("Ring");
    ring.transform().setLocalPosition({0.0f, 0.03f, 0.0f});
    ring.transform().setLocalScale({2.4f, 0.02f, 2.4f});
    paintMesh(ring, Shape::Cylinder, {1.0f, 0.95f, 0.5f, 0.6f}).castShadows = false;
    return p;
}

// The parts face the enemy along the castle's own -x: the master's castle,
// turned 180 degrees on the left of the field, and the client's, unturned on
// the right, face each other.
void parts(kf::Engine& engine, kf::Object& root, CastleMultiplayer& castle) {
    const CastleColours colours = duelCastleColours();
    for (const tuning::CastlePartValues& plan : tuning::battle().castle) {
        kf::Object& part = root.createChild(plan.name);
        part.transform().setLocalPosition({-plan.offset.x, 0.0f, plan.offset.z});
        part.transform().setLocalEulerAngles({0, plan.yaw, 0});
        part.transform().setLocalScale(plan.size);
        const glm::vec3 blockCentre{0.0f, 0.5f, 0.0f};
        part.add<kf::BoxCollider>().center = blockCentre;
        part.add<kf::NavObstacle>().center = blockCentre;
        buildCastlePartLook(part, plan, colours);
        CastlePart record;
        record.partName = plan.name;
        record.strength = plan.lives;
        record.fractured = &makeFractureTemplate(engine, "Duel " + plan.name + " fracture", plan.size, colours.stone);
        castle.castleParts.push_back(record);
    }
}

// The battle camera sees the field as the campaign's does, from the side of
// the castle's own half, this player's castle on the left.
void camera(kf::Object& root, const glm::vec3& masterPosition) {
    root.transform().setPosition(masterPosition);
    root.transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    kf::Object& view = root.createChild("Castle camera");
    addBattleCamera(view);
    view.add<CamController>();
    // The template keeps only its position; each player's copy is turned as it is created.
    root.transform().setEulerAngles({0.0f, 0.0f, 0.0f});
}

void values(kf::Engine& engine, CastleMultiplayer& castle) {
    const DuelUnits units = registerDuelUnits(engine);
    castle.troops = units.troops;
    castle.skeleton = units.skeleton;
    castle.spawnEffect = units.spawnEffect;
    castle.bombExplosion = units.bombExplosion;
    castle.maxGold = 2000.0f;
    castle.goldDelay = 5.0f;
    castle.goldAmount = 100.0f;
    castle.ownHalfOnly = true;
    castle.highlightSelectedButton = true;
    castle.buttonHighlight = {1.0f, 0.85f, 0.2f, 1.0f};
    castle.bombLoadingSpeed = tuning::battle().bombLoadingSpeed;
    castle.bombRange = tuning::battle().bombRange;
    castle.clientCastle = sides::kClientCastle;
    castle.masterClientCastle = sides::kMasterCastle;
    castle.clientUnit = sides::kClientUnit;
    castle.masterClientUnit = sides::kMasterUnit;
    castle.clientColor = sides::clientColour();
    castle.masterClientColor = sides::masterColour();
    auto& side = castle.object().add<SideLook>();
    side.tag = kSidePieceTag;
    side.masterColour = sides::masterColour();
    side.clientColour = sides::clientColour();
    castle.masterClientButtonImages = units.masterPictures;
    castle.clientButtonImages = units.clientPictures;
    castle.loseColor = {0.45f, 0.10f, 0.08f, 0.92f};
    castle.victoryColor = {0.10f, 0.36f, 0.14f, 0.92f};
    castle.toggleSelectionMode = kf::Key::Space;
    castle.clearSelection = kf::Key::X;  // not Escape: the back key
    castle.spawnCircle = &spawnCircleTemplate(engine);
}
}  // namespace

const kf::Prefab& makeDuelCastleTemplate(kf::Engine& engine) {
    kf::Prefab& prefab = engine.templates().add(kDuelCastleTemplate);
    kf::Object& root = prefab.root();
    if (!root.components().empty()) return prefab;
    root.add<kf::NetworkView>();
    auto& castle = root.add<CastleMultiplayer>();
    root.add<BoxSelectUnits>();
    root.add<RematchRequest>();
    root.add<BattleSummary>();
    const glm::vec3 masterPosition{-tuning::battle().castleX, 0.0f, 0.0f};
    camera(root, masterPosition);
    parts(engine, root, castle);
    values(engine, castle);
    return prefab;
}

}  // namespace keepfall::duel
