#include "content/duel/DuelScenery.h"

#include <vector>

#include "content/MeshParts.h"
#include "content/battle/SceneryKinds.h"
#include "platform/core/Scene.h"

namespace keepfall::duel {

namespace {
using Shape = kf::MeshRenderer::Shape;

// The field is 130 by 64 around the origin. The rows keep clear of the near
// edge's foot in each player's view, which the interface covers anyway.
constexpr float kEdge = 40.0f;
constexpr float kEnd = 76.0f;
constexpr int kSalts = 97;  // spreads of the same points told apart by the seed

std::vector<glm::vec3> sceneryPoints() {
    std::vector<glm::vec3> points;
    for (float side : {-1.0f, 1.0f})
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 9; ++i)
                points.push_back({-88.0f + 22.0f * float(i) + float(row % 2) * 11.0f, 0.0f, side * (kEdge + 12.0f * float(row))});
    for (float side : {-1.0f, 1.0f})
        for (int k = 0; k < 5; ++k) points.push_back({side * kEnd, 0.0f, -24.0f + 12.0f * float(k)});
    return points;
}

void terrain(kf::Object& root, const SceneryKind& kind) {
    addMeshPart(root, "Terrain", Shape::Plane, {0.0f, -0.02f, 0.0f}, {40.0f, 1.0f, 40.0f}, kind.terrain, kind.texture)
        .get<kf::MeshRenderer>()
        ->castShadows = false;
}
}  // namespace

void buildDuelScenery(kf::Scene& scene, std::uint32_t seed) {
    const auto& kinds = sceneryKinds();
    const SceneryKind& kind = kinds[seed % kinds.size()];
    kf::Object& root = scene.create("Scenery");
    kf::Object& place = root.createChild(kind.name);
    terrain(place, kind);
    addSky(place, kind);
    scatterScenery(place, sceneryPoints(), kind.item, int(seed / kinds.size() % kSalts) * 5);
}

std::uint32_t scenerySeed(const std::string& roomName) {
    // FNV-1a: the same on every build and machine, unlike std::hash.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : roomName) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace keepfall::duel
