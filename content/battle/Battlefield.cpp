#include "content/battle/Battlefield.h"

#include "content/MeshParts.h"

#include "battle/Castle.h"
#include "battle/WalkArea.h"
#include "content/battle/BattleTuning.h"
#include "content/battle/CastleLook.h"
#include "content/battle/EffectTemplates.h"
#include "content/battle/SceneryKinds.h"
#include "frontend/settings/SidePaint.h"
#include "frontend/camera/FitWidthToScreen.h"

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace keepfall {

namespace {
using Shape = kf::MeshRenderer::Shape;

constexpr float kGrassTile = 8.0f;  // metres of ground one repeat of the grass texture covers

constexpr int kPathPatches = 15;
constexpr int kStones = 28;

// Worn earth down the middle between the castles, where the armies march: a
// chain of overlapping patches, wider and narrower by turns.
void wornPath(kf::Object& ground, const tuning::Battle& b) {
    const float from = -b.castleX + 14.0f, to = b.castleX - 14.0f;
    for (int i = 0; i < kPathPatches; ++i) {
        const float x = from + (to - from) * float(i) / float(kPathPatches - 1);
        const float wide = 4.0f + 3.0f * scenerySpread(i, 11), z = (scenerySpread(i, 12) - 0.5f) * 5.0f;
        // Trodden grass, yellowed and thin, rather than bare earth: units on it stay easy to read.
        kf::MeshRenderer& patch = *addMeshPart(ground, "Path " + std::to_string(i), Shape::Cylinder,
                                               {x, 0.004f + 0.001f * float(i % 3), z}, {wide * 2.2f, 0.004f, wide},
                                               rgb(255, 222, 160), "grass")
                                       .get<kf::MeshRenderer>();
        patch.castShadows = false;
        patch.material().textureScale = glm::vec2(wide / kGrassTile * 2.0f);
    }
}

// Small stones along the field's long edges, clear of the armies' way.
void stones(kf::Object& ground, const tuning::Battle& b) {
    for (int i = 0; i < kStones; ++i) {
        const float x = (scenerySpread(i, 13) - 0.5f) * (b.groundSize.x - 12.0f);
        const float z = (i % 2 ? 1.0f : -1.0f) * (b.groundSize.y / 2.0f - 2.0f - 4.0f * scenerySpread(i, 14));
        const float size = 0.4f + 0.6f * scenerySpread(i, 15);
        const glm::vec4 grey = glm::mix(rgb(120, 118, 112), rgb(165, 160, 150), scenerySpread(i, 16));
        addMeshPart(ground, "Stone " + std::to_string(i), Shape::Sphere, {x, 0.1f * size, z}, {size * 1.3f, size * 0.6f, size},
                    grey, "stone");
    }
}

void buildGroundWear(kf::Object& ground, const tuning::Battle& b) {
    wornPath(ground, b);
    stones(ground, b);
}
}  // namespace

kf::Object& buildBattleGround(kf::Scene& scene) {
    const tuning::Battle& b = tuning::battle();
    kf::Object& g = scene.create("Battle ground");
    g.setTag("Battle ground");
    const glm::vec3 size{b.groundSize.x, 1.0f, b.groundSize.y};
    auto& collider = g.add<kf::BoxCollider>();
    collider.size = size;
    collider.center = {0, -0.5f, 0};
    auto& surface = g.add<kf::NavSurface>();
    surface.size = size;
    surface.center = {0, -0.5f, 0};
    auto& walk = g.add<WalkArea>();
    walk.center = {0, 0, 0};
    walk.area = {b.groundSize.x - 16.0f, 20.0f, b.groundSize.y - 10.0f};
    kf::Object& grass = scene.create("Grass", &g);
    grass.transform().setLocalPosition({0, -0.5f, 0});
    grass.transform().setLocalScale(size);
    kf::MeshRenderer& turf = paintMesh(grass, Shape::Box, b.groundColour);
    turf.castShadows = false;
    turf.material().texture = "grass";
    // The top face maps the texture's width along z and its height along x.
    turf.material().textureScale = glm::vec2(b.groundSize.y, b.groundSize.x) / kGrassTile;
    buildGroundWear(g, b);
    return g;
}

namespace {

void castle(kf::Engine& engine, const tuning::Battle& b, bool player) {
    kf::Scene& scene = engine.scene();
    const float side = player ? -1.0f : 1.0f;
    const std::string owner = player ? "Player" : "Enemy";
    // Roofs and banner in the side's colour of the player's choice (the castle's SidePaint).
    const CastleColours colours{player ? b.playerCastleColour : b.enemyCastleColour,
                                player ? b.playerSideColour : b.enemySideColour, SidePaint::kTag};
    kf::Object& root = scene.create(owner + " castle");
    root.add<SidePaint>().ownSide = player;
    root.transform().setPosition({side * b.castleX, 0, 0});
    for (const tuning::CastlePartValues& plan : b.castle) {
        kf::Object& part = scene.create(plan.name, &root);
        part.setTag(owner + " Castle");
        // The part stands on its foot: attackers walk to its position, which must
        // lie on the ground for their agents to find a way there, and the rubble
        // of its fracture copy lies on the ground too. Its look rises above it.
        // The offsets point toward the enemy: mirrored for the castle on the right.
        const glm::vec3 foot{-side * plan.offset.x, 0.0f, plan.offset.z};
        part.transform().setLocalPosition(foot);
        part.transform().setLocalEulerAngles({0, plan.yaw, 0});
        part.transform().setLocalScale(plan.size);
        auto& c = part.add<Castle>();
        c.lives = plan.lives;
        c.size = std::max(plan.size.x, plan.size.z) / 2.0f + 1.0f;
        c.fracture = &makeFractureTemplate(engine, owner + " " + plan.name + " fracture", plan.size, colours.stone);
        const glm::vec3 blockCentre{0.0f, 0.5f, 0.0f};
        part.add<kf::BoxCollider>().center = blockCentre;
        part.add<kf::NavObstacle>().center = blockCentre;
        buildCastlePartLook(part, plan, colours);
    }
}

void spawnPoints(kf::Scene& scene, const tuning::Battle& b) {
    for (float z : b.spawnZ) {
        kf::Object& point = scene.create("Enemy spawn position");
        point.setTag("Enemy spawn position");
        point.transform().setPosition({b.spawnX, 0.0f, z});
        point.transform().setEulerAngles({0, -90, 0});  // facing the player's castle
        kf::Object& mark = scene.create("Spawn mark", &point);
        mark.transform().setLocalPosition({0, 0.02f, 0});
        mark.transform().setLocalScale({3.0f, 0.02f, 3.0f});
        // A patch of trodden earth where the enemy comes out.
        kf::MeshRenderer& patch = paintMesh(mark, Shape::Cylinder, b.spawnColour);
        patch.castShadows = false;
        patch.material().texture = "dirt";
    }
}

void cameras(kf::Scene& scene, const tuning::Battle& b) {
    kf::Object& main = scene.create("Main Camera");
    addBattleCamera(main);

    kf::Object& minimap = scene.create("Minimap");
    kf::Object& top = scene.create("Minimap camera", &minimap);
    top.transform().setPosition({0, 100, 0});
    top.transform().setEulerAngles({90, 0, 0});
    auto& view = top.add<kf::Camera>();
    view.orthographic = true;
    view.orthographicSize = b.minimapSize;
    // Drawn into its place on the battle interface (`ViewportOnElement`, set with the HUD).
    view.depth = 1;
}
}  // namespace

void buildSun(kf::Scene& scene) {
    kf::Object& sun = scene.create("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    auto& light = sun.add<kf::Light>();
    light.castShadows = true;
}

kf::Object& buildMoveTargetMarker(kf::Scene& scene) {
    // A disc and a post, large enough to find from the battle camera.
    kf::Object& target = scene.create("target");
    kf::Object& disc = scene.create("Target disc", &target);
    disc.transform().setLocalScale({4.0f, 0.06f, 4.0f});
    paintMesh(disc, Shape::Cylinder, {1.0f, 0.9f, 0.2f, 0.75f}).castShadows = false;
    kf::Object& post = scene.create("Target post", &target);
    post.transform().setLocalPosition({0.0f, 2.5f, 0.0f});
    post.transform().setLocalScale({0.35f, 2.5f, 0.35f});
    paintMesh(post, Shape::Cylinder, {1.0f, 0.9f, 0.2f, 1.0f}).castShadows = false;
    return target;
}

kf::Object& buildBombMarker(kf::Scene& scene) {
    const tuning::Battle& b = tuning::battle();
    kf::Object& range = scene.create("Bomb range");
    range.transform().setPosition({0, 75, 0});
    range.transform().setEulerAngles({90, 0, 0});  // shining straight down
    auto& light = range.add<kf::Light>();
    light.type = kf::Light::Type::Spot;
    light.colour = {1.0f, 0.2f, 0.1f, 1.0f};
    light.intensity = 4.0f;
    light.range = 120.0f;
    light.spotAngle = b.bombRange;
    // The blast's reach on the ground under the pointer: the marker hangs high
    // above the field and shines down, so the ring sits 75 units along its beam.
    kf::Object& ring = scene.create("Bomb ring", &range);
    ring.transform().setLocalPosition({0.0f, 0.0f, 74.85f});
    ring.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    ring.transform().setLocalScale({b.bombRange, 0.05f, b.bombRange});
    paintMesh(ring, Shape::Cylinder, {1.0f, 0.25f, 0.1f, 0.35f}).castShadows = false;
    return range;
}

void buildBattlefield(kf::Engine& engine) {
    const tuning::Battle& b = tuning::battle();
    buildBattleGround(engine.scene());
    castle(engine, b, true);
    castle(engine, b, false);
    spawnPoints(engine.scene(), b);
    cameras(engine.scene(), b);
    buildSun(engine.scene());
    buildMoveTargetMarker(engine.scene());
    buildBombMarker(engine.scene());
}

void addBattleCamera(kf::Object& view) {
    const tuning::Battle& b = tuning::battle();
    view.transform().setPosition(b.cameraPosition);
    view.transform().lookAt(b.cameraLookAt);
    auto& camera = view.add<kf::Camera>();
    camera.isMain = true;
    camera.fieldOfView = b.cameraFieldOfView;
    // Both castles stay in view on a narrow or tall window: their back walls
    // stand 8 to 9 beyond the castles' places, and their top corners come
    // nearer the camera than the point it looks at, so they need a little more.
    auto& fit = view.add<FitWidthToScreen>();
    fit.halfWidth = b.castleX + 12.0f;
    fit.distance = glm::distance(b.cameraPosition, b.cameraLookAt);
}

}  // namespace keepfall
