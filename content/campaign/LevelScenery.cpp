/*
 * Builds the campaign's surroundings in the battle scene: scenery, waters, unit formations and
 * national flags. Each group has a root object with a component whose fields are pointed at the
 * group's variants, which are the root's children. Those fields are paired with the variants by
 * position, so the order of tables and field lists must agree. Scenery and waters leave just their
 * first variant active, while formations and flags are left active as built.
 */
#include "content/campaign/LevelScenery.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "campaign/EnvManager.h"
#include "campaign/UnitManager.h"
#include "campaign/WaveManager.h"
#include "campaign/flags.h"
#include "content/MeshParts.h"
#include "content/battle/SceneryKinds.h"
#include "frontend/behaviours/ScrollingUVs.h"
#include "platform/core/Engine.h"

namespace keepfall {

namespace {
using Shape = kf::MeshRenderer::Shape;

// The field is 130 by 64 around the origin; the camera looks from the -z side,
// so scenery stands beyond the far edge and off both ends.
constexpr float kFarEdge = 36.0f;

// Where scenery stands: three staggered rows beyond the far edge and a column off each end.
std::vector<glm::vec3> sceneryPoints() {
    // Gives 27 + 10 = 37 points. The rows stand at z = 40, 52 and 64, the middle one shifted by 11
    // so that its items fill the gaps; the columns stand at x = -76 and 76. Scattering moves a
    // point by at most 4 in x and 3 in z, so centres stay off the field. A point's index picks its
    // variation, so inserting one early changes the look of those after it.
    std::vector<glm::vec3> points;
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 9; ++i)
            points.push_back({-88.0f + 22.0f * float(i) + float(row % 2) * 11.0f, 0.0f, kFarEdge + 4.0f + 12.0f * float(row)});
    for (float side : {-1.0f, 1.0f})
        for (int k = 0; k < 5; ++k) points.push_back({side * 76.0f, 0.0f, -24.0f + 12.0f * float(k)});
    return points;
}

kf::Object& holder(kf::Object& parent, const std::string& name, glm::vec3 position, float yaw = 0.0f) {
    kf::Object& o = parent.createChild(name);
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    return o;
}

void terrain(kf::Object& variant, glm::vec4 colour, const std::string& texture) {
    // A plane is ten units wide at scale 1, so this covers 400 by 300, from z = -90 to 210, enough
    // to lie under the sea's far edge at 205. It sits a little below 0 so that flat things at
    // ground height do not flicker against it.
    addMeshPart(variant, "Terrain", Shape::Plane, {0.0f, -0.02f, 60.0f}, {40.0f, 1.0f, 30.0f}, colour, texture)
        .get<kf::MeshRenderer>()
        ->castShadows = false;
}

kf::Object& variant(kf::Object& parent, const SceneryKind& kind) {
    kf::Object& v = parent.createChild(kind.name);
    terrain(v, kind.terrain, kind.texture);
    addSky(v, kind);
    // No salt is given, so the five kinds share the same jitter, turns and sizes and differ in the
    // items themselves.
    scatterScenery(v, sceneryPoints(), kind.item);
    return v;
}

void scenery(kf::Scene& scene) {
    kf::Object& root = scene.create("Scenery");
    auto& env = root.add<EnvManager>();
    const auto& kinds = sceneryKinds();
    // Slot i takes kind i, so reordering sceneryKinds() changes which landscape env1 to env5 stand
    // for. A sixth kind would need a sixth slot here.
    std::array<kf::ObjectRef*, 5> slots{&env.env1, &env.env2, &env.env3, &env.env4, &env.env5};
    for (std::size_t i = 0; i < kinds.size(); ++i) *slots[i] = &variant(root, kinds[i]);
    // Levels without a variant of their own keep the meadow.
    for (kf::ObjectRef* other : {&env.env2, &env.env3, &env.env4, &env.env5}) (*other)->setActive(false);
}

kf::Object& water(kf::Object& parent, const std::string& name, glm::vec3 position, glm::vec2 size, glm::vec4 tint) {
    // Size is in world units and a plane is ten wide at scale 1, hence the division: 90 by 34
    // becomes a scale of 9 by 3.4.
    kf::Object& w = addMeshPart(parent, name, Shape::Plane, position, {size.x / 10.0f, 1.0f, size.y / 10.0f}, tint, "water");
    w.get<kf::MeshRenderer>()->castShadows = false;
    w.add<ScrollingUVs>().uvAnimationRate = {0.02f, 0.01f};
    return w;
}

// The five waters start beyond the scenery, whose last row reaches z = 67 with its jitter; the
// nearest possible water edge is a marsh pool's at 82 - 5 = 77.
void waters(kf::Scene& scene) {
    kf::Object& root = scene.create("Waters");
    auto& waves = root.add<WaveManager>();
    const float y = 0.02f;  // just above the terrain
    kf::Object& lake = root.createChild("Lake");
    water(lake, "Water", {-40.0f, y, 95.0f}, {90.0f, 34.0f}, rgb(80, 130, 200));
    kf::Object& river = root.createChild("River");
    water(river, "Water", {0.0f, y, 88.0f}, {400.0f, 12.0f}, rgb(70, 140, 170));
    kf::Object& sea = root.createChild("Sea");
    water(sea, "Water", {0.0f, y, 150.0f}, {400.0f, 110.0f}, rgb(40, 80, 150));
    kf::Object& ice = root.createChild("Frozen lake");
    // Water's ripples, pale and still: a plain plane read as a grey board.
    addMeshPart(ice, "Ice", Shape::Plane, {30.0f, y, 95.0f}, {9.0f, 1.0f, 3.0f}, rgb(205, 225, 240), "water")
        .get<kf::MeshRenderer>()
        ->castShadows = false;
    kf::Object& marsh = root.createChild("Marsh");
    // Pools are 30 apart and 16 to 24 wide, so at least 6 units of ground stay between neighbours.
    // Salts 7 and 8 keep clear of the 1 to 4 that the scenery uses.
    for (int i = 0; i < 6; ++i)
        water(marsh, "Pool " + std::to_string(i), {-75.0f + 30.0f * float(i), y, 82.0f + 10.0f * scenerySpread(i, 7)},
              {16.0f + 8.0f * scenerySpread(i, 8), 10.0f}, rgb(80, 110, 80));
    waves.env1 = &lake;
    waves.env2 = &river;
    waves.env3 = &sea;
    waves.env4 = &ice;
    waves.env5 = &marsh;
    for (kf::ObjectRef* other : {&waves.env2, &waves.env3, &waves.env4, &waves.env5}) (*other)->setActive(false);
}

// A formation of six figures with its standard, facing the other side.
kf::Object& formation(kf::Object& parent, const std::string& name, glm::vec3 position, bool player, int kind) {
    const glm::vec4 coat = player ? rgb(60, 100, 200) : rgb(170, 45, 35);
    const glm::vec4 steel = rgb(190, 195, 205);
    // Yaw turns the figures' +z front to +x for the player and to -x for the enemy, as the
    // player's formations stand on the -x side.
    kf::Object& f = holder(parent, name, position, player ? 90.0f : -90.0f);
    for (int i = 0; i < 6; ++i) {
        // Two ranks of three: the remainder gives the file (-1, 0 or 1) and the whole division the
        // rank, so figure 5 stands at x = 1.6, z = -1.8, behind figure 2.
        kf::Object& man = holder(f, "Figure " + std::to_string(i), {float(i % 3 - 1) * 1.6f, 0.0f, float(i / 3) * -1.8f});
        addMeshPart(man, "Body", Shape::Capsule, {0, 0.65f, 0}, {0.7f, 0.6f, 0.55f}, coat);
        addMeshPart(man, "Head", Shape::Sphere, {0, 1.45f, 0}, glm::vec3(0.42f), rgb(237, 194, 153));
        addMeshPart(man, "Helmet", Shape::Sphere, {0, 1.56f, 0}, {0.46f, 0.28f, 0.46f}, steel);
        switch (kind) {
            case 0: addMeshPart(man, "Sword", Shape::Box, {0.42f, 0.9f, 0.25f}, {0.08f, 0.9f, 0.08f}, steel); break;
            case 1: addMeshPart(man, "Spear", Shape::Cylinder, {0.42f, 1.3f, 0.1f}, {0.06f, 1.3f, 0.06f}, rgb(120, 85, 50)); break;
            case 2: addMeshPart(man, "Bow", Shape::Box, {0.42f, 1.0f, 0.1f}, {0.06f, 1.1f, 0.25f}, rgb(120, 85, 50)); break;
            case 3: addMeshPart(man, "Shield", Shape::Box, {0.0f, 0.8f, 0.42f}, {0.7f, 0.9f, 0.08f}, coat * 0.8f + steel * 0.2f); break;
            default: addMeshPart(man, "Axe", Shape::Box, {0.42f, 1.1f, 0.25f}, {0.08f, 0.5f, 0.35f}, steel); break;
        }
    }
    addMeshPart(f, "Standard pole", Shape::Cylinder, {-2.6f, 2.2f, 0}, {0.12f, 2.2f, 0.12f}, rgb(110, 80, 50));
    addMeshPart(f, "Standard", Shape::Box, {-2.6f, 3.7f, 0.6f}, {0.06f, 0.9f, 1.2f}, coat);
    return f;
}

void unitObjects(kf::Scene& scene) {
    kf::Object& root = scene.create("Unit objects");
    auto& units = root.add<UnitManager>();
    // Mirrored for the two sides, all off the walkable field.
    const std::array<glm::vec3, 5> places{{{61.5f, 0, -20.0f}, {61.5f, 0, 20.0f}, {44.0f, 0, -30.0f}, {44.0f, 0, 30.0f}, {63.0f, 0, 0.0f}}};
    std::array<kf::ObjectRef*, 5> enemy{&units.EnemyUnit1, &units.EnemyUnit2, &units.EnemyUnit3, &units.EnemyUnit4, &units.EnemyUnit5};
    std::array<kf::ObjectRef*, 5> player{&units.PlayerUnit1, &units.PlayerUnit2, &units.PlayerUnit3, &units.PlayerUnit4,
                                         &units.PlayerUnit5};
    // The index is also the weapon kind, so formation 1 carries swords on both sides and formation
    // 5 axes. Negating x alone mirrors a place across the middle of the field.
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 p = places[std::size_t(i)];
        *enemy[std::size_t(i)] = &formation(root, "Enemy formation " + std::to_string(i + 1), p, false, i);
        *player[std::size_t(i)] = &formation(root, "Player formation " + std::to_string(i + 1), {-p.x, 0, p.z}, true, i);
    }
}

// A flag cloth drawn from bands: u runs from the hoist (at the pole) to the fly, v up from the bottom.
class Cloth {
public:
    static constexpr float kWidth = 4.2f, kHeight = 2.8f;

    explicit Cloth(kf::Object& flag) : cloth_(holder(flag, "Cloth", {-0.2f, 16.6f, 0.0f})) {}

    // Edges are turned into a centre and a size, with u negated because the cloth flies towards
    // -x: a band from u = 1.4 to 2.8 is centred at x = -2.1 and 1.4 wide. Each band is 0.02 deeper
    // than the one before, so it stands out 0.01 in front and covers it; draw backgrounds first.
    // The rotation turns a band about its own centre.
    void band(float u0, float u1, float v0, float v1, glm::vec4 colour, float zRotation = 0.0f) {
        // Later bands lie a little nearer the camera than the ones beneath.
        const float depth = 0.1f + 0.02f * float(count_);
        addMeshPart(cloth_, "Band " + std::to_string(count_++),
                    Shape::Box, {-(u0 + u1) / 2.0f, (v0 + v1) / 2.0f, 0.0f}, {u1 - u0, v1 - v0, depth}, colour, {},
                    {0, 0, zRotation});
    }
    void field(glm::vec4 colour) { band(0, kWidth, 0, kHeight, colour); }
    void vertical(glm::vec4 hoist, glm::vec4 middle, glm::vec4 fly) {
        band(0, kWidth / 3, 0, kHeight, hoist);
        band(kWidth / 3, 2 * kWidth / 3, 0, kHeight, middle);
        band(2 * kWidth / 3, kWidth, 0, kHeight, fly);
    }
    // The outer bands share what the middle leaves: a share of 0.5 gives a middle of 1.4 and edges
    // of 0.7 each.
    void horizontal(glm::vec4 top, glm::vec4 middle, glm::vec4 bottom, float middleShare = 1.0f / 3.0f) {
        const float m = kHeight * middleShare, edge = (kHeight - m) / 2.0f;
        band(0, kWidth, kHeight - edge, kHeight, top);
        band(0, kWidth, edge, kHeight - edge, middle);
        band(0, kWidth, 0, edge, bottom);
    }
    // u is the centre of the upright, so it can stand off the middle; the crossbar stays at half
    // height.
    void cross(float u, float thickness, glm::vec4 colour) {
        band(u - thickness / 2, u + thickness / 2, 0, kHeight, colour);
        band(0, kWidth, kHeight / 2 - thickness / 2, kHeight / 2 + thickness / 2, colour);
    }

private:
    kf::Object& cloth_;
    int count_ = 0;
};

const glm::vec4 kRed = rgb(200, 30, 40), kWhite = rgb(245, 245, 245), kBlue = rgb(20, 60, 160), kYellow = rgb(250, 205, 20),
                kBlack = rgb(25, 25, 25), kGreen = rgb(20, 140, 70), kNavy = rgb(20, 40, 110);

using Design = std::function<void(Cloth&)>;

// Entries must keep the order of the field list in nationalFlags, which pairs them by index. The
// name becomes the name of the flag's object.
const std::array<std::pair<const char*, Design>, 10> kDesigns{{
    {"sweden", [](Cloth& c) { c.field(rgb(0, 95, 165)); c.cross(1.5f, 0.5f, kYellow); }},
    {"belgium", [](Cloth& c) { c.vertical(kBlack, kYellow, kRed); }},
    {"holland", [](Cloth& c) { c.horizontal(kRed, kWhite, kBlue); }},
    {"italy", [](Cloth& c) { c.vertical(kGreen, kWhite, kRed); }},
    {"germany", [](Cloth& c) { c.horizontal(kBlack, kRed, kYellow); }},
    {"france", [](Cloth& c) { c.vertical(kBlue, kWhite, kRed); }},
    {"uk",
     [](Cloth& c) {
         // Built from the back forwards: field, white diagonals, white cross, then a narrower red
         // cross that leaves 0.15 of white on either side.
         c.field(kNavy);
         // The angle of the cloth's own diagonal, about 33.7 degrees. The turned bands are 3.8
         // long, so their corners reach about 1.24 above and below the centre and stay within the
         // half height of 1.4.
         const float diagonal = glm::degrees(std::atan2(Cloth::kHeight, Cloth::kWidth));
         c.band(0.2f, Cloth::kWidth - 0.2f, Cloth::kHeight / 2 - 0.22f, Cloth::kHeight / 2 + 0.22f, kWhite, diagonal);
         c.band(0.2f, Cloth::kWidth - 0.2f, Cloth::kHeight / 2 - 0.22f, Cloth::kHeight / 2 + 0.22f, kWhite, -diagonal);
         c.cross(Cloth::kWidth / 2, 0.7f, kWhite);
         c.cross(Cloth::kWidth / 2, 0.4f, kRed);
     }},
    {"spain", [](Cloth& c) { c.horizontal(kRed, kYellow, kRed, 0.5f); }},
    {"russia", [](Cloth& c) { c.horizontal(kWhite, kBlue, kRed); }},
    {"usa",
     [](Cloth& c) {
         constexpr int kStripes = 7;
         // Stripes run from the bottom up, each 0.4 high. Even ones are red, so with seven of them
         // both the bottom and the top are red.
         for (int i = 0; i < kStripes; ++i) {
             const float v0 = Cloth::kHeight * float(i) / kStripes, v1 = Cloth::kHeight * float(i + 1) / kStripes;
             c.band(0, Cloth::kWidth, v0, v1, i % 2 ? kWhite : kRed);
         }
         // Drawn after the stripes to cover them: it starts at 2.8 * 3 / 7 = 1.2, a stripe's edge,
         // and hides the hoist end of the top four.
         c.band(0, Cloth::kWidth * 0.42f, Cloth::kHeight * 3 / kStripes, Cloth::kHeight, kNavy);
     }},
}};

void nationalFlags(kf::Scene& scene) {
    kf::Object& root = scene.create("Flags");
    // Beside the enemy castle, on the near corner of the field, clear of the minimap.
    root.transform().setPosition({49.0f, 0.0f, -30.0f});
    auto& f = root.add<flags>();
    std::array<kf::ObjectRef*, 10> fields{&f.sweden, &f.belgium, &f.holland, &f.italy,  &f.germany,
                                          &f.france, &f.uk,      &f.spain,   &f.russia, &f.usa};
    // The ten flags are built on the same spot, one inside another, so they are meant to be seen
    // one at a time. A new Cloth for each starts the band count, and with it the depth, from zero.
    for (std::size_t i = 0; i < kDesigns.size(); ++i) {
        kf::Object& flag = root.createChild(kDesigns[i].first);
        addMeshPart(flag, "Pole", Shape::Cylinder, {0, 9.8f, 0}, {0.3f, 9.8f, 0.3f}, rgb(200, 200, 205));
        addMeshPart(flag, "Finial", Shape::Sphere, {0, 19.8f, 0}, glm::vec3(0.55f), kYellow);
        Cloth cloth(flag);
        kDesigns[i].second(cloth);
        *fields[i] = &flag;
    }
}
}  // namespace

// The four groups do not use each other's objects, so their order is free. Nothing checks for
// roots made earlier, so call this once for a scene.
void buildLevelScenery(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    scenery(scene);
    waters(scene);
    unitObjects(scene);
    nationalFlags(scene);
}

}  // namespace keepfall
