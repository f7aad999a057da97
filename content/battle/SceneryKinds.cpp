/*
 * Builds the scenery of the battle backgrounds out of primitive shapes and holds the table that
 * pairs each item with its ground and sky colours. scatterScenery makes one object per point,
 * moves, turns and sizes it by scenerySpread, and hands it to the kind's item function, which adds
 * the shapes as children. The spread depends on index and salt alone, so the same points and salt
 * give the same landscape again.
 */
#include "content/battle/SceneryKinds.h"

#include <cmath>

#include "content/MeshParts.h"
#include "platform/core/Object.h"
#include "platform/render/Sky.h"

namespace keepfall {

namespace {
using Shape = kf::MeshRenderer::Shape;

void broadleaf(kf::Object& at, float s, int i) {
    const glm::vec4 leaves = i % 3 == 0 ? rgb(60, 120, 50) : i % 3 == 1 ? rgb(80, 140, 60) : rgb(50, 105, 45);
    addMeshPart(at, "Trunk", Shape::Cylinder, {0, 1.6f * s, 0}, {0.7f * s, 1.6f * s, 0.7f * s}, rgb(100, 70, 40));
    addMeshPart(at, "Crown", Shape::Sphere, {0, 4.6f * s, 0}, {4.4f * s, 3.8f * s, 4.4f * s}, leaves);
    // The grass is darker in the crown's shade, whatever the sun's shadows.
    addMeshPart(at, "Shade", Shape::Cylinder, {0, 0.01f, 0}, {6.0f * s, 0.005f, 6.0f * s}, leaves * glm::vec4(0.55f, 0.6f, 0.55f, 1.0f))
        .get<kf::MeshRenderer>()
        ->castShadows = false;
}

// Two remainders mix: parity sets the grey, and indices 0, 3, 6 and so on get a spire instead of a
// shrub, so the look repeats after six boulders.
void boulder(kf::Object& at, float s, int i) {
    const glm::vec4 grey = i % 2 ? rgb(130, 130, 125) : rgb(110, 112, 115);
    addMeshPart(at, "Rock", Shape::Sphere, {0, 0.8f * s, 0}, {4.5f * s, 2.6f * s, 3.4f * s}, grey, "stone");
    if (i % 3 == 0)
        addMeshPart(at, "Spire", Shape::Cone, {1.8f * s, 3.0f * s, 0.5f}, {2.2f * s, 3.0f * s, 2.2f * s}, grey, "stone");
    else
        addMeshPart(at, "Shrub", Shape::Sphere, {-2.0f * s, 0.6f, 1.0f}, glm::vec3(1.6f * s), rgb(90, 110, 60));
}

void cottage(kf::Object& at, float s, int i) {
    addMeshPart(at, "Walls", Shape::Box, {0, 1.6f * s, 0}, {5.0f * s, 3.2f * s, 4.0f * s}, rgb(215, 200, 170),
                              i % 2 ? "brick" : "wood");
    addMeshPart(at, "Roof", Shape::Cone, {0, 4.3f * s, 0}, {4.6f * s, 1.3f * s, 4.6f * s}, rgb(170, 70, 50), "roof");
    addMeshPart(at, "Hay", Shape::Cylinder, {3.8f * s, 0.7f, 1.5f}, {1.4f, 0.7f, 1.4f}, rgb(210, 180, 90));
}

void dune(kf::Object& at, float s, int i) {
    // Centred at ground height, so just the upper half of the squashed sphere shows.
    addMeshPart(at, "Dune", Shape::Sphere, {0, 0.0f, 0}, {11.0f * s, 3.6f * s, 7.0f * s}, rgb(225, 195, 130), "sand");
    if (i % 2 == 0) {
        addMeshPart(at, "Palm", Shape::Cylinder, {2.5f, 3.2f * s, 1.0f}, {0.5f, 3.2f * s, 0.5f}, rgb(140, 100, 60));
        addMeshPart(at, "Fronds", Shape::Sphere, {2.5f, 6.5f * s, 1.0f}, {4.2f * s, 1.0f, 4.2f * s}, rgb(70, 140, 60));
    } else {
        addMeshPart(at, "Cactus", Shape::Capsule, {-2.0f, 1.6f * s, 0.5f}, {0.9f, 1.6f * s, 0.9f}, rgb(80, 140, 80));
    }
}

void snowPine(kf::Object& at, float s, int) {
    addMeshPart(at, "Trunk", Shape::Cylinder, {0, 1.0f * s, 0}, {0.6f * s, 1.0f * s, 0.6f * s}, rgb(90, 65, 45));
    // With s = 1 the cones sit at 2.6, 4.3 and 6.0 and narrow from 3.4 to 2.6 to 1.8, which puts
    // the snow at 7.2 near the tip.
    for (int tier = 0; tier < 3; ++tier) {
        const float t = float(tier);
        addMeshPart(at, "Branches " + std::to_string(tier),
                    Shape::Cone, {0, (2.6f + 1.7f * t) * s, 0},
                    glm::vec3((3.4f - 0.8f * t) * s, 1.6f * s, (3.4f - 0.8f * t) * s), rgb(40, 80, 60));
    }
    addMeshPart(at, "Snow", Shape::Sphere, {0, 7.2f * s, 0}, glm::vec3(0.9f * s), rgb(245, 248, 255));
}
}  // namespace

const std::array<SceneryKind, 5>& sceneryKinds() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The campaign fills its five slots from it by position, so the order counts.
    static const std::array<SceneryKind, 5> kinds{{
        {"Meadow", rgb(95, 140, 70), "grass", broadleaf, rgb(70, 128, 215), rgb(200, 222, 245), 0.45f},
        {"Highlands", rgb(120, 125, 110), "stone", boulder, rgb(96, 122, 158), rgb(200, 205, 210), 0.7f},
        {"Village", rgb(150, 120, 85), "dirt", cottage, rgb(76, 128, 204), rgb(242, 218, 180), 0.35f},
        {"Desert", rgb(220, 190, 130), "sand", dune, rgb(56, 115, 205), rgb(250, 230, 185), 0.12f},
        {"Winter", rgb(200, 210, 222), "", snowPine, rgb(140, 166, 200), rgb(225, 232, 242), 0.8f},
    }};
    return kinds;
}

void addSky(kf::Object& at, const SceneryKind& kind) {
    auto& sky = at.createChild("Sky").add<kf::Sky>();
    sky.zenith = kind.zenith;
    sky.horizon = kind.horizon;
    sky.cloudCover = kind.cloudCover;
}

float scenerySpread(int index, int salt) {
    const float x = std::sin(float(index) * 12.9898f + float(salt) * 78.233f) * 43758.5453f;
    // Keeps the fraction, and keeps it positive for a negative x: -3.25 gives -3.25 + 4 = 0.75.
    return x - std::floor(x);
}

// Each call draws on salt + 1 to salt + 4, so two calls over the same points need salts at least 4
// apart to share no spread. Jitter moves an item by up to 4 units in x and 3 in z.
void scatterScenery(kf::Object& parent, const std::vector<glm::vec3>& points, const SceneryItem& item, int salt) {
    for (int i = 0; i < int(points.size()); ++i) {
        const glm::vec3 jitter{(scenerySpread(i, salt + 1) - 0.5f) * 8.0f, 0.0f, (scenerySpread(i, salt + 2) - 0.5f) * 6.0f};
        kf::Object& at = parent.createChild("Item " + std::to_string(i));
        at.transform().setLocalPosition(points[std::size_t(i)] + jitter);
        at.transform().setLocalEulerAngles({0.0f, scenerySpread(i, salt + 3) * 360.0f, 0.0f});
        item(at, 0.8f + 0.5f * scenerySpread(i, salt + 4), i);
    }
}

}  // namespace keepfall
